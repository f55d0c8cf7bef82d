#pragma once
// The one place where texts cross the edge of the module: data files, the host result file, the
// dictionary and the material text are Windows-1251; dBase text fields are CP866. Inside, UTF-8.

#include <string>
#include <string_view>

namespace korvex {

/// Windows-1251 bytes -> UTF-8. Byte 0x98 (no character) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);
/// UTF-8 -> Windows-1251 bytes. A character Windows-1251 cannot hold, or an invalid UTF-8
/// sequence, is written as "?".
std::string Utf8ToCp1251(std::string_view text);
/// CP866 (DOS Cyrillic) bytes -> UTF-8.
std::string Cp866ToUtf8(std::string_view bytes);
/// UTF-8 -> CP866 bytes, "?" for a character CP866 cannot hold (used to build the catalogues).
std::string Utf8ToCp866(std::string_view text);

/// The Windows-1251 byte of one Unicode character, or -1 when it has none.
int Cp1251ByteOf(char32_t c);

/// Decodes the next UTF-8 character of s at byte position pos and advances pos; an invalid
/// sequence yields U+FFFD and advances one byte.
char32_t NextUtf8(std::string_view s, size_t& pos);
void AppendUtf8(std::string& out, char32_t c);
/// True when s is well-formed UTF-8 (no stray or overlong sequence, no surrogate).
bool IsValidUtf8(std::string_view s);
/// s with every ill-formed UTF-8 sequence replaced by U+FFFD.
std::string ValidUtf8(std::string_view s);
/// Number of characters in a UTF-8 text.
size_t Utf8Length(std::string_view s);
/// The first n characters of a UTF-8 text.
std::string Utf8Left(std::string_view s, size_t n);

/// Letter case folding of Latin and Cyrillic letters (А-Я, Ё) for comparisons.
std::string FoldCase(std::string_view s);
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace korvex
