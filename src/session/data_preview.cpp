#include "session/data_preview.h"

#include <array>
#include <string_view>

#include "data/gear_types.h"
#include "support/codepage.h"
#include "support/dictionary.h"

namespace korvex {

namespace {

constexpr size_t kFieldLength = 128;

enum class Form { Key, Value, Heading };

struct Replacement {
  std::string_view fragment;  ///< a coded value without the "=" that goes before it
  std::string_view text;      ///< translated each time the preview is built
  Form form;
};

// The descriptions of the keys of a data file, in the order of replacement: the viscosity keys
// of the catalogue oil (rVt50, rVt100) go before those they end with (Vt50, Vt100).
constexpr std::array<Replacement, 47> kReplacements = {{
    {"IniData", "Исходные данные для проектного расчета", Form::Heading},
    {"Z1=", "Число витков червяка", Form::Key},
    {"Z2=", "Число зубьев червячного колеса", Form::Key},
    {"VariantCalc=", "Вариант расчета", Form::Key},
    {"vcAw", "По межосевому расстоянию", Form::Value},
    {"vcX", "По коэффициенту смещения червяка", Form::Value},
    {"M=", "Модуль, мм", Form::Key},
    {"Q=", "Коэффициент диаметра червяка", Form::Key},
    {"X=", "Коэффициент смещения червяка", Form::Key},
    {"TypeWorm=", "Вид червяка", Form::Key},
    {"TypeMach=", "Вид обработки червяка", Form::Key},
    // The coded values of the kind tables under the texts the windows show for them.
    {kMachiningTypes[0].Name, kMachiningTypes[0].Text, Form::Value},
    {kMachiningTypes[1].Name, kMachiningTypes[1].Text, Form::Value},
    {kMachiningTypes[2].Name, kMachiningTypes[2].Text, Form::Value},
    {"Alfx=", "Угол профиля зацепления", Form::Key},
    {"Ha=", "Коэффициент высоты головки зуба", Form::Key},
    {"S=", "Коэффициент расчетной толщины", Form::Key},
    {"C2=", "Коэффициент радиального зазора у поверхности впадин червячного колеса", Form::Key},
    {"Rof1=", "Коэффициент радиуса кривизны переходной кривой в граничной точке профиля зуба", Form::Key},
    {"DegreeOfAccuracy_1=", "Степень точности червяка", Form::Key},
    {"DegreeOfAccuracy_2=", "Степень точности червячного колеса", Form::Key},
    {"IniStrengthData", "Исходные данные для расчета на прочность", Form::Heading},
    {"Mater_Group=", "Группа материала", Form::Key},
    {"Mater_Gears=", "Материал венца червячного колеса", Form::Key},
    {"Sigma_Hd=", "Допускаемое контактное напряжение, МПа", Form::Key},
    {"Sigma_Fd=", "Допускаемое напряжение изгиба, МПа", Form::Key},
    {"HRCHB=", "Твердость активных поверхностей витков червяка, HRC или HB", Form::Key},
    {"Th=", "Расчетная нагрузка, Н*м", Form::Key},
    {"NVed=", "Число оборотов на червяке, об/мин", Form::Key},
    {"Type_Cooling=", "Режим работы передачи", Form::Key},
    {kCoolingModes[1].Name, kCoolingModes[1].Text, Form::Value},  // thByArtificialCooling
    {kCoolingModes[0].Name, kCoolingModes[0].Text, Form::Value},  // thWithoutArtificialCooling
    {"Gr=", "Масса редуктора, кг", Form::Key},
    {"Kpd_Op=", "К.П.Д. в опорах", Form::Key},
    {"Gm=", "Масса масла в ванне, кг", Form::Key},
    {"Kt=", "Коэффициент теплопередачи корпуса, (Вт/м**2°C)", Form::Key},
    {"Ssv=", "Площадь свободной поверхности охлаждения корпуса, м**2", Form::Key},
    {"T0=", "Температура окружающего воздуха, °C", Form::Key},
    // The catalogue's values of the oil beside the ones the calculation takes (typed or chosen):
    // the two pairs differ once the engineer has changed a viscosity by hand.
    {"rVt50=", "Кинематическая вязкость масла по каталогу при 50°C, мм²/с", Form::Key},
    {"rVt100=", "Кинематическая вязкость масла по каталогу при 100°C, мм²/с", Form::Key},
    {"Vt50=", "Кинематическая вязкость масла при 50°C, мм²/с", Form::Key},
    {"Vt100=", "Кинематическая вязкость масла при 100°C, мм²/с", Form::Key},
    {"DVent=", "Диаметр вентилятора, мм", Form::Key},
    {"SVent=", "Площадь части поверхности корпуса, обдуваемой вентилятором, м**2", Form::Key},
    {"Mark_Oil=", "Марка масла", Form::Key},
    {"IniResourceData", "Исходные данные для расчета на теплостойкость", Form::Heading},
    {"SubjectCalc", "Предмет расчета", Form::Heading},
}};

/// Every occurrence of `from`, left to right without overlap, replaced by `to`.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = s.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
    out.append(s, pos, hit - pos);
    out.append(to);
  }
  if (pos == 0) return;
  out.append(s, pos, std::string::npos);
  s = std::move(out);
}

std::string Fragment(const Replacement& r) {
  return r.form == Form::Value ? "=" + std::string(r.fragment) : std::string(r.fragment);
}

std::string Replacing(const Replacement& r) {
  const std::string t = TranslateText(r.text);
  switch (r.form) {
    case Form::Key:
      return t + "=";
    case Form::Value:
      return "=" + t;
    case Form::Heading:
      return "---" + t + "---";
  }
  return t;
}

}  // namespace

std::vector<std::string> PreviewLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  const size_t n = text.size();
  while (start < n) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + ((text[end] == '\r' && end + 1 < n && text[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

std::vector<TPreviewRecord> BuildDataPreview(const std::vector<std::string>& lines) {
  // The host result section holds the dimensions of the last calculation, not initial data.
  std::string text;
  bool removing = false;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == '[') removing = line == "[CalcData]";
    if (removing) continue;
    text += line;
    text += "\r\n";
  }

  for (const Replacement& r : kReplacements) ReplaceAll(text, Fragment(r), Replacing(r));
  // Subject lines show only their text; a line beyond the hundredth keeps its key.
  for (int i = 1; i <= 100; ++i) ReplaceAll(text, "S" + std::to_string(i) + "=", "");

  std::vector<TPreviewRecord> rows;
  for (const std::string& line : PreviewLines(text)) {
    TPreviewRecord rec;
    if (!line.empty() && line[0] == '[') {
      rec.TYPE = 0;
      rec.NAME = Utf8Left(line, kFieldLength);
    } else {
      // Words are separated by "=", a run of them counting as one; a third word is not shown.
      std::vector<std::string> words;
      size_t pos = 0;
      while (pos < line.size() && words.size() < 2) {
        const size_t b = line.find_first_not_of('=', pos);
        if (b == std::string::npos) break;
        const size_t e = line.find('=', b);
        words.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
        pos = e == std::string::npos ? line.size() : e;
      }
      rec.TYPE = 1;
      if (!words.empty()) rec.NAME = Utf8Left(words[0], kFieldLength);
      if (words.size() > 1) rec.VALUE = Utf8Left(words[1], kFieldLength);
    }
    rows.push_back(std::move(rec));
  }
  return rows;
}

std::vector<PreviewDescription> PreviewDescriptions() {
  std::vector<PreviewDescription> out;
  out.reserve(kReplacements.size());
  for (const Replacement& r : kReplacements) out.push_back({TranslateText(r.text), r.form == Form::Value});
  return out;
}

std::string ReaderFileName(const CalcState& st) {
#ifdef _WIN32
  constexpr std::string_view kSeparators = "/\\";
#else
  constexpr std::string_view kSeparators = "/";
#endif
  const bool bare = st.DataFileName.find_first_of(kSeparators) == std::string::npos;
  return bare ? st.DllDir + st.DataFileName : st.DataFileName;
}

}  // namespace korvex
