// Choice of the interface language: the code of a choice, the order KORVEX_LANG, LC_ALL,
// LC_MESSAGES, LANG, and which dictionary a run loads from the module folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/dictionary.h"
#include "support/language.h"

namespace korvex {
namespace {

/// Sets the language variables for one test and puts the process's back afterwards.
class LanguageEnv {
 public:
  LanguageEnv() {
    for (const char* n : kNames)
      saved_.push_back(std::getenv(n) ? std::optional<std::string>(std::getenv(n)) : std::nullopt);
    for (const char* n : kNames) unsetenv(n);
  }
  ~LanguageEnv() {
    for (size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
  }
  void Set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  static constexpr const char* kNames[] = {"KORVEX_LANG", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST(LanguageCode, TakesTheLanguageOfAChoiceOrNothing) {
  struct Case {
    const char* choice;
    const char* code;
  };
  for (const Case& c : std::vector<Case>{{"en", "en"},
                                         {"EN", "en"},
                                         {"en_GB.UTF-8", "en"},
                                         {"ru_RU.UTF-8", "ru"},
                                         {"de_DE@euro", "de"},
                                         {"C", "ru"},
                                         {"C.UTF-8", "ru"},
                                         {"POSIX", "ru"},
                                         {"", ""},
                                         {"e", ""},
                                         {"english", ""},
                                         {"../en", ""},
                                         {"en/../..", ""},
                                         {"e1", ""}}) {
    EXPECT_EQ(LanguageCode(c.choice), c.code) << c.choice;
  }
}

TEST(RequestedLanguage, KorvexLangFirstThenTheLocaleThenRussian) {
  LanguageEnv env;
  EXPECT_EQ(RequestedLanguage(), "ru");
  env.Set("LANG", "en_US.UTF-8");
  EXPECT_EQ(RequestedLanguage(), "en");
  env.Set("LC_MESSAGES", "C");  // the C locale keeps the Russian interface
  EXPECT_EQ(RequestedLanguage(), "ru");
  env.Set("LC_ALL", "en_GB.UTF-8");
  EXPECT_EQ(RequestedLanguage(), "en");
  env.Set("KORVEX_LANG", "ru");
  EXPECT_EQ(RequestedLanguage(), "ru");
  // A variable that names no language is passed over.
  env.Set("KORVEX_LANG", "../../etc");
  EXPECT_EQ(RequestedLanguage(), "en");
}

class InterfaceDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(KORVEX_TEST_TMP) / "language";
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "translations" / "en");
    // "Выход"="Exit" in Windows-1251, as dictionaries are stored.
    Write(dir_ / "translations" / "en" / "PelvanPlus.Dic", "\"\xC2\xFB\xF5\xEE\xE4\"=\"Exit\"\r\n");
  }
  void TearDown() override {
    ReleaseDictionary();
    std::filesystem::remove_all(dir_);
  }
  static void Write(const std::filesystem::path& p, const std::string& cp1251) {
    std::ofstream(p, std::ios::binary) << cp1251;
  }
  std::string Dir() const { return dir_.string() + "/"; }
  std::filesystem::path dir_;
};

TEST_F(InterfaceDictionary, TheChosenLanguageLoadsItsDictionary) {
  EXPECT_EQ(LoadInterfaceDictionary(Dir(), "en"), "en");
  EXPECT_EQ(InterfaceLanguage(), "en");
  EXPECT_EQ(TranslateText("Выход"), "Exit");
}

TEST_F(InterfaceDictionary, RussianOrALanguageWithoutDictionaryLoadsNone) {
  for (const char* lang : {"ru", "de", "../translations/en"}) {
    LoadInterfaceDictionary(Dir(), "en");
    EXPECT_EQ(LoadInterfaceDictionary(Dir(), lang), "ru") << lang;
    EXPECT_FALSE(DictionaryLoaded()) << lang;
    EXPECT_EQ(TranslateText("Выход"), "Выход");
  }
}

TEST_F(InterfaceDictionary, ADictionaryBesideTheModuleOverridesTheChoice) {
  // "Выход"="Quit" in Windows-1251.
  Write(dir_ / "PelvanPlus.Dic", "\"\xC2\xFB\xF5\xEE\xE4\"=\"Quit\"\r\n");
  for (const char* lang : {"en", "ru"}) {
    LoadInterfaceDictionary(Dir(), lang);
    EXPECT_EQ(TranslateText("Выход"), "Quit") << lang;
  }
}

}  // namespace
}  // namespace korvex
