#include "support/language.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "support/dictionary.h"

namespace korvex {

namespace {

std::string& CurrentLanguage() {
  static std::string language = kNativeLanguage;
  return language;
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string LanguageCode(std::string_view choice) {
  const size_t end = choice.find_first_of("_.@");
  const std::string_view head = choice.substr(0, end);
  if (head == "C" || head == "POSIX") return kNativeLanguage;
  if (head.size() < 2 || head.size() > 3) return {};
  std::string code;
  for (char c : head) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z') return {};
    code += c;
  }
  return code;
}

std::string RequestedLanguage() {
  if (const char* v = std::getenv(kLanguageVariable); v && *v) {
    const std::string code = LanguageCode(v);
    if (!code.empty()) return code;
  }
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    const std::string code = LanguageCode(v);
    return code.empty() ? kNativeLanguage : code;
  }
  return kNativeLanguage;
}

std::string LanguageDictionaryPath(const std::string& moduleDir, const std::string& language) {
  return moduleDir + "translations/" + language + "/PelvanPlus.Dic";
}

std::string AvailableLanguage(const std::string& moduleDir, const std::string& requested) {
  if (requested == kNativeLanguage || LanguageCode(requested) != requested) return kNativeLanguage;
  return IsFile(LanguageDictionaryPath(moduleDir, requested)) ? requested : std::string(kNativeLanguage);
}

std::string LoadInterfaceDictionary(const std::string& moduleDir, const std::string& language) {
  const std::string inEffect = AvailableLanguage(moduleDir, language);
  const std::string own = moduleDir + "PelvanPlus.Dic";
  if (IsFile(own)) {
    LoadDictionary(own);
  } else if (inEffect != kNativeLanguage) {
    LoadDictionary(LanguageDictionaryPath(moduleDir, inEffect));
  } else {
    ReleaseDictionary();
  }
  CurrentLanguage() = inEffect;
  return inEffect;
}

const std::string& InterfaceLanguage() { return CurrentLanguage(); }

}  // namespace korvex
