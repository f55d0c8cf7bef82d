// A scripted material picker for the tests, built as the loadable module "material.so".
// Its answer comes from the environment:
//   KORVEX_TEST_PICKER_ANSWER  the text returned (Windows-1251 bytes); "<null>" returns nullptr
//   KORVEX_TEST_PICKER_LONG    if set to N > 0, returns N letters "a" instead
//   KORVEX_TEST_PICKER_FLAG    the flag written (decimal); unset leaves the flag untouched
//   KORVEX_TEST_PICKER_LOG     file that receives what the picker was called with
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
std::string answer;  // owned by the library, as a real picker's text is
}

extern "C" __attribute__((visibility("default"))) const char* EXP_material(double vs, unsigned char mode,
                                                                           const char* text,
                                                                           unsigned char* flag) {
  if (const char* log = std::getenv("KORVEX_TEST_PICKER_LOG")) {
    if (FILE* f = std::fopen(log, "wb")) {
      std::fprintf(f, "%.17g\n%d\n%d\n%s", vs, mode, flag ? *flag : -1, text ? text : "<null>");
      std::fclose(f);
    }
  }
  if (const char* fl = std::getenv("KORVEX_TEST_PICKER_FLAG"))
    *flag = static_cast<unsigned char>(std::atoi(fl));
  if (const char* n = std::getenv("KORVEX_TEST_PICKER_LONG")) {
    answer.assign(static_cast<size_t>(std::atol(n)), 'a');
    return answer.c_str();
  }
  const char* a = std::getenv("KORVEX_TEST_PICKER_ANSWER");
  if (!a || std::strcmp(a, "<null>") == 0) return nullptr;
  answer = a;
  return answer.c_str();
}
