#pragma once
// The interface dictionary "PelvanPlus.Dic": pairs of source and target texts that replace any
// interface text, so the module can be shown in another language without being rebuilt.

#include <string>
#include <string_view>

namespace korvex {

/// Loads the dictionary (Windows-1251, or UTF-8 when the file begins with the UTF-8 byte order
/// mark); a missing file leaves every translation the identity.
void LoadDictionary(const std::string& path);
void ReleaseDictionary();
bool DictionaryLoaded();
/// CRLF -> "||", look-up without regard to letter case (Latin and Cyrillic), "||" -> CRLF.
std::string TranslateText(std::string_view text);

}  // namespace korvex
