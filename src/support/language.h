#pragma once
// The interface language: which dictionary the module and korvex-calc load. The module's own
// texts are Russian; another language is a dictionary "translations/<code>/PelvanPlus.Dic" beside
// the module. A dictionary "PelvanPlus.Dic" placed in the module's folder itself overrides any
// choice, as it always has.

#include <string>
#include <string_view>

namespace korvex {

/// The language of the module's own texts.
inline constexpr const char* kNativeLanguage = "ru";
/// The environment variable that chooses the language ("en"); `korvex --lang` sets it.
inline constexpr const char* kLanguageVariable = "KORVEX_LANG";

/// The language code of a choice such as "en", "EN" or "en_GB.UTF-8": the letters before the
/// first "_", "." or "@", in lower case, when they are two or three Latin letters; "ru" for the
/// C and POSIX locales; empty for anything else (a blank text, "../x", "english").
std::string LanguageCode(std::string_view choice);

/// The language asked for: KORVEX_LANG when it names a language, otherwise the user's locale
/// (LC_ALL, LC_MESSAGES, LANG, the first one set), otherwise Russian.
std::string RequestedLanguage();

/// `requested` when `moduleDir` holds its dictionary (or it is Russian), otherwise Russian.
std::string AvailableLanguage(const std::string& moduleDir, const std::string& requested);

/// The dictionary of `language` under `moduleDir` (with a trailing "/").
std::string LanguageDictionaryPath(const std::string& moduleDir, const std::string& language);

/// Loads the interface dictionary for a run from `moduleDir`: "PelvanPlus.Dic" in the folder when
/// it exists, otherwise the dictionary of `language` (none for Russian). Returns the language in
/// effect for the help and the windows: `language` when its dictionary exists, else Russian.
std::string LoadInterfaceDictionary(const std::string& moduleDir, const std::string& language);

/// The language set by the last LoadInterfaceDictionary (Russian before it).
const std::string& InterfaceLanguage();

}  // namespace korvex
