#pragma once
// Profile (initialisation) files: "[Section]" and "Key=Value" lines. Section and key names
// compare without regard to case; a written key replaces its value where it stands, a new key
// goes to the end of its section, a new section to the end of the file. Windows-1251 on disk,
// UTF-8 in memory; CR, LF or CRLF read, CRLF written. Changes are kept in memory until Flush,
// which replaces the whole file in one step (ReplaceFile: a temporary file in the destination's
// folder, then a rename; a symbolic link is followed), so a failed write leaves the old file
// whole and raises WriteError ("Unable to write to %s"). Sections and keys are found through an
// index, so reading, writing and flushing take time in proportion to the file's size.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvex {

/// The text (UTF-8) of a profile file's bytes. Windows-1251 is the format; a file that a text
/// editor saved as UTF-8 with the byte-order mark or as UTF-16 LE with its mark reads as what it
/// is. Without a mark the bytes are taken as UTF-8 only when they are valid UTF-8 and every
/// character beyond ASCII is one that a text of this program holds (Russian letters, "Ё", "ё",
/// "№", "°", the common punctuation): Windows-1251 bytes that merely happen to form UTF-8 (the
/// "Т№" of D2 B9) stay Windows-1251. Flush writes Windows-1251 again; a file whose bytes would
/// read as UTF-8 gets a comment line in Russian before its first section, so that it reads back
/// as it was written.
std::string ProfileBytesToText(std::string_view bytes);

/// Data files hold a few kilobytes; a file beyond this size is not one of ours and is not read.
inline constexpr unsigned long long kMaxProfileFileSize = 64ull << 20;

/// Why an existing file cannot be read whole.
enum class ReadProblem {
  None,            ///< readable, or missing (a missing file reads as empty)
  NotRegularFile,  ///< a folder, a FIFO, a socket, a device: nothing that holds a file's bytes
  TooLarge,        ///< beyond kMaxProfileFileSize
  CannotRead,      ///< the system refused to open or read it (`error` holds errno)
};
struct ReadCheck {
  ReadProblem problem = ReadProblem::None;
  int error = 0;                ///< errno for CannotRead
  unsigned long long size = 0;  ///< the file's size for TooLarge
  bool exists = false;
};
/// Whether the file at `path` (links followed) can be read whole as a profile file. A redirected
/// standard input (/dev/stdin) that is a regular file can.
ReadCheck CheckProfileReadable(const std::string& path);

/// True when the file exists and is marked read-only (no write permission for anyone).
bool IsReadOnlyFile(const std::string& path);

class ProfileFile {
 public:
  /// FromFile: the file's contents. Empty: a file that is to be written anew, whatever stands
  /// at the path now (its contents are not read; Flush replaces it whole).
  enum class Start { FromFile, Empty };

  /// Reads the file if it exists and can be read; a missing or unreadable file reads as empty.
  /// An existing file that cannot be read whole (unreadable, not a regular file, beyond 64 MiB) is
  /// never replaced: Flush then raises WriteError.
  explicit ProfileFile(std::string path, Start start = Start::FromFile);

  const std::string& Path() const { return path_; }
  /// Why the existing file could not be read (ReadProblem::None when it was read or is missing).
  const ReadCheck& ReadState() const { return read_; }

  std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
  bool HasKey(std::string_view section, std::string_view key) const;
  bool HasSection(std::string_view section) const;
  /// Key names of a section in file order (empty when the section is missing). A section that
  /// stands twice is one section: its parts are read in file order.
  std::vector<std::string> ReadSection(std::string_view section) const;
  /// Every key line of a section in file order, a key written twice included, each with its own
  /// value.
  std::vector<std::pair<std::string, std::string>> ReadSectionEntries(std::string_view section) const;
  /// Section names in file order.
  std::vector<std::string> ReadSections() const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void EraseSection(std::string_view section);
  /// The section erased and written anew at the end of the file with these key lines in this
  /// order (as EraseSection and a WriteString for each key, without looking each key up); no
  /// lines leave the section absent.
  void ReplaceSection(std::string_view section, std::vector<std::pair<std::string, std::string>> entries);

  /// Writes the whole file now; throws WriteError on failure, also for a read-only file and for
  /// anything at the path that is not a regular file. Nothing is written if nothing changed
  /// unless `force` is set.
  void Flush(bool force = false);

 private:
  struct Entry {
    std::string key;    ///< empty for a line that is not Key=Value (kept as it stands)
    std::string value;  ///< or the raw line when key is empty
    bool isRaw = false;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };
  /// Where a key stands: its section part (index into sections_) and its line in that part.
  struct Place {
    size_t part = 0;
    size_t entry = 0;
  };
  /// One section under its folded name: its parts in file order and, for each folded key name,
  /// the first line that holds it. The keys are indexed when the section is first searched, so
  /// a large section that is only listed or replaced whole (the subject) never is.
  struct SectionIndex {
    std::vector<size_t> parts;
    mutable bool keysIndexed = false;
    mutable std::unordered_map<std::string, Place> keys;
  };
  std::string path_;
  std::vector<Entry> preamble_;  ///< lines before the first section
  std::vector<Section> sections_;
  std::unordered_map<std::string, SectionIndex> index_;
  bool dirty_ = false;
  bool readFailed_ = false;  ///< an existing file that could not be read whole: Flush refuses to replace it
  ReadCheck read_;

  const SectionIndex* Find(std::string_view section) const;
  const Entry* FindEntry(std::string_view section, std::string_view key) const;
  void AddToIndex(size_t part);
  void IndexKeys(const SectionIndex& idx, size_t part) const;
  void RebuildIndex();
};

}  // namespace korvex
