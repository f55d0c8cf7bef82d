#pragma once
// The data-file reader's preview without its window: a data file's lines as a readable list,
// every key under its Russian description, every coded value under its meaning, the host result
// section left out; and the file the reader opens first.

#include <string>
#include <vector>

#include "data/calc_state.h"

namespace korvex {

/// One row of the preview.
struct TPreviewRecord {
  int TYPE = 1;       ///< 0 a section heading, 1 a key
  std::string NAME;   ///< the description or the heading, at most 128 characters
  std::string VALUE;  ///< the value, empty for headings, at most 128 characters
  bool operator==(const TPreviewRecord&) const = default;
};

/// Splits a text into lines as a multi-line field holds them: CRLF, LF or CR end a line, and a
/// final line end opens no further line.
std::vector<std::string> PreviewLines(const std::string& text);
/// The preview of a data file's lines (UTF-8): the section "CalcData" removed, the keys and
/// coded values replaced by their translated descriptions, the subject keys S1= to S100=
/// dropped, then one record per line.
std::vector<TPreviewRecord> BuildDataPreview(const std::vector<std::string>& lines);

/// A description the preview shows, translated: of a key or a heading, or of a coded value.
struct PreviewDescription {
  std::string Text;
  bool Value = false;  ///< the meaning of a coded value (shown in the value column)
};
/// Every description the preview may show, so the grid can be made wide enough for each.
std::vector<PreviewDescription> PreviewDescriptions();

/// The file the reader opens first: the state's data-file name, a bare name taken from the
/// module's directory.
std::string ReaderFileName(const CalcState& st);

}  // namespace korvex
