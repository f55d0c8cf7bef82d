#include "thermal/thermal_values.h"

#include "data/gear_types.h"
#include "support/dictionary.h"

namespace korvex {

namespace {

bool Stiffness(const CalcState&, const ThermalResult& r) { return r.StiffnessChecked; }
ValueReading StiffnessFlag(const CalcState&, const ThermalResult& r) { return r.StiffnessChecked; }
ValueReading StiffMet(const CalcState&, const ThermalResult& r) {
  return r.StiffnessChecked && WormStiffnessMet(r);
}
ValueReading StiffText(const CalcState& st, const ThermalResult& r) {
  return r.StiffnessChecked ? ThermalVerdicts(st, r).back().text : std::string();
}
ValueReading StiffAdvice(const CalcState& st, const ThermalResult& r) {
  return r.StiffnessChecked ? ThermalVerdicts(st, r).back().advice : std::string();
}

template <auto Member>
constexpr ThermalValueRow::Read St = &ReadState<ThermalResult, Member>;
template <auto Member>
constexpr ThermalValueRow::Read Res = &ReadResult<ThermalResult, Member>;

constexpr int kInputs = kThermalListingInputs;
constexpr int kResults = kThermalListingResults;
constexpr int kForces = kThermalListingForces;

bool WithFan(const CalcState& st) { return st.Type_Cooling == TTypeCooling::thByArtificialCooling; }

/// The mode by the name the data file gives it ("thByArtificialCooling").
ValueReading CoolingName(const CalcState& st, const ThermalResult&) {
  return std::string(CoolingOf(st.Type_Cooling).Name);
}
ValueReading OilMet(const CalcState&, const ThermalResult& r) { return OilTemperatureMet(r); }
ValueReading OilText(const CalcState& st, const ThermalResult& r) { return ThermalVerdicts(st, r)[0].text; }
ValueReading OilAdvice(const CalcState& st, const ThermalResult& r) {
  return ThermalVerdicts(st, r)[0].advice;
}
ValueReading Cooling(const CalcState& st, const ThermalResult&) { return WithFan(st); }
ValueReading LimitTemperature(const CalcState&, const ThermalResult&) { return kThermalTmax; }

/// A warm-up time as the sheet states it: to 0.1 h, or "не достигается" for -1.
template <double ThermalResult::*Time>
ValueReading WarmUpShown(const CalcState&, const ThermalResult& r) {
  const double t = r.*Time;
  return t < 0 ? TranslateText("не достигается") : ValueText(FixedFormat(1), ValueReading(t));
}
/// The listing's text of a time the sheet states: its unit after a number.
std::string WarmUpShownText(const ValueReading& v) {
  const std::string& t = std::get<std::string>(v);
  return t == TranslateText("не достигается") ? t : t + TranslateText(" ч");
}
template <double ThermalResult::*Time>
ValueReading WarmUpReached(const CalcState&, const ThermalResult& r) {
  return r.*Time >= 0;
}

// Descriptions are those of the thermal sheet (Korvex_RS.frf); the listing's own texts are the
// labels. Places: report variables, listing (within its section), JSON object "thermal".
// clang-format off
constexpr ThermalValueRow kRows[] = {
    {.name = "Z1", .description = "Число витков червяка", .unit = "", .format = kInt, .read = St<&CalcState::Z1>,
     .at = {.report = 10}},
    {.name = "Z2", .description = "Число зубьев червячного колеса", .unit = "", .format = kInt, .read = St<&CalcState::Z2>,
     .at = {.report = 20}},
    {.name = "M", .description = "Модуль", .unit = "мм", .format = kFixed3, .read = St<&CalcState::M>, .at = {.report = 30}},
    {.name = "Q", .description = "Коэффициент диаметра червяка", .unit = "", .format = kFixed3, .read = St<&CalcState::Q>,
     .at = {.report = 40}},
    {.name = "TypeWorm", .description = "Тип червяка", .unit = "", .format = kText, .read = St<&CalcState::TypeWormText>,
     .at = {.report = 50}},
    {.name = "TypeMachining", .description = "Способ обработки витков червяка", .unit = "", .format = kText,
     .read = St<&CalcState::TypeMachining>, .at = {.report = 60}},
    {.name = "Alfx", .description = "Угол профиля витка червяка", .unit = "", .format = kDms, .read = St<&CalcState::Alfx>,
     .at = {.report = 70}},
    {.name = "Gear_Step_1", .description = "Степень точности и вид сопряжения червяка", .unit = "", .format = kText,
     .read = St<&CalcState::DegreeOfAccuracy_1>, .at = {.report = 80}},
    {.name = "Gear_Step_2", .description = "Степень точности и вид сопряжения колеса", .unit = "", .format = kText,
     .read = St<&CalcState::DegreeOfAccuracy_2>, .at = {.report = 90}},
    {.name = "X", .description = "Коэффициент смещения червяка", .unit = "", .format = kFixed3, .read = St<&CalcState::X>,
     .at = {.report = 100}},
    {.name = "Aw", .description = "Межосевое расстояние", .unit = "мм", .format = kFixed3, .read = St<&CalcState::Aw>,
     .at = {.report = 110}},
    {.name = "U", .description = "Передаточное число", .unit = "", .format = kFixed3, .read = St<&CalcState::U>,
     .at = {.report = 120}},
    {.name = "Hrc", .description = "Твердость активных поверхностей витков червяка", .unit = "HRC", .format = kInt,
     .read = St<&CalcState::Hrc>, .at = {.report = 130}},
    {.name = "Mater_Gears", .description = "Материал венца червячного колеса", .unit = "", .format = kText,
     .read = St<&CalcState::Mater_Gears>, .at = {.report = 140}},
    {.name = "Th", .description = "Расчетная нагрузка (вращающий момент на колесе)", .unit = "Н·м", .format = kFixed3,
     .read = St<&CalcState::Th>, .at = {.report = 150}},
    {.name = "NVed", .description = "Частота вращения червяка", .unit = "об/мин", .format = kFixed3,
     .read = St<&CalcState::NVed>, .at = {.report = 160}},
    {.name = "Vs", .description = "Скорость скольжения в зацеплении", .unit = "м/с", .format = kFixed3,
     .read = Res<&ThermalResult::Vs>, .at = {.report = 170, .listing = 10, .json = 10}, .section = kResults,
     .label = "Скорость скольжения"},
    {.name = "RecVt50", .description = "Рекомендованная вязкость масла при 50°C", .unit = "мм²/с", .format = FixedFormat(0),
     .read = Res<&ThermalResult::RecVt50>, .at = {.listing = 20, .json = 20}, .section = kResults},
    {.name = "Fpr", .description = "Приведенный коэффициент трения", .unit = "", .format = FixedFormat(4),
     .read = Res<&ThermalResult::Fpr>, .at = {.listing = 30, .json = 30}, .section = kResults},
    {.name = "V1", .description = "Окружная скорость червяка", .unit = "м/с", .format = kFixed3,
     .read = Res<&ThermalResult::V1>, .at = {.listing = 40, .json = 40}, .section = kResults},
    {.name = "VVent", .description = "Скорость воздуха у лопастей вентилятора", .unit = "м/с", .format = kFixed3,
     .read = Res<&ThermalResult::VVent>, .at = {.report = 342, .listing = 50, .json = 50}, .section = kResults, .listed = WithFan},
    {.name = "KtVent", .description = "Коэффициент теплопередачи обдуваемой поверхности", .unit = "Вт/(м²·°C)",
     .format = kFixed3, .read = Res<&ThermalResult::KtVent>, .at = {.report = 344, .listing = 60, .json = 60}, .section = kResults,
     .listed = WithFan},
    {.name = "KpdZ", .description = "К.П.Д. зацепления", .unit = "", .format = kFixed3, .read = Res<&ThermalResult::KpdZ>,
     .at = {.listing = 70, .json = 70}, .section = kResults},
    {.name = "KpdM", .description = "Коэффициент потерь на перемешивание масла", .unit = "", .format = kFixed3,
     .read = Res<&ThermalResult::KpdM>, .at = {.listing = 80, .json = 80}, .section = kResults},
    {.name = "KpdV", .description = "Коэффициент потерь на привод вентилятора", .unit = "", .format = kFixed3,
     .read = Res<&ThermalResult::KpdV>, .at = {.report = 346, .listing = 90, .json = 90}, .section = kResults},
    {.name = "Pw1", .description = "Мощность на червяке в последнем приближении температуры", .unit = "кВт",
     .format = kFixed3, .read = Res<&ThermalResult::Pw1>, .at = {.report = 175, .listing = 110, .json = 110},
     .section = kResults, .label = "Мощность на червяке в последнем приближении"},
    {.name = "passes", .description = "Число приближений температуры", .unit = "", .format = kInt,
     .read = Res<&ThermalResult::passes>, .at = {.listing = 150, .json = 150}, .section = kResults, .named = false},
    {.name = "Type_Cooling", .description = "Режим работы передачи", .unit = "", .format = kText,
     .read = St<&CalcState::Type_CoolingText>, .at = {.report = 180, .listing = 10, .inputs = 10}, .section = kInputs,
     .named = false, .jsonRead = CoolingName},
    {.name = "isCooling", .description = "Искусственное охлаждение вентилятором на валу червяка", .unit = "",
     .format = kYesNo, .read = Cooling, .at = {.report = 190}},
    {.name = "Mark_Oil", .description = "Марка масла", .unit = "", .format = kText, .read = St<&CalcState::Mark_Oil>,
     .at = {.report = 200, .listing = 40, .inputs = 40}, .section = kInputs},
    {.name = "Vt50", .description = "Кинематическая вязкость масла при 50 °C", .unit = "мм²/с", .format = FixedFormat(1),
     .read = St<&CalcState::Vt50>, .at = {.report = 210, .listing = 60, .inputs = 60}, .section = kInputs,
     .label = "Кинематическая вязкость масла при 50°C", .listingFormat = kFixed3},
    {.name = "Vt100", .description = "Кинематическая вязкость масла при 100 °C", .unit = "мм²/с", .format = FixedFormat(1),
     .read = St<&CalcState::Vt100>, .at = {.report = 220, .listing = 70, .inputs = 70}, .section = kInputs,
     .label = "Кинематическая вязкость масла при 100°C", .listingFormat = kFixed3},
    {.name = "rVt50", .description = "Вязкость масла каталога при 50°C", .unit = "мм²/с", .format = kFixed3,
     .read = St<&CalcState::rVt50>, .at = {.inputs = 80}},
    {.name = "rVt100", .description = "Вязкость масла каталога при 100°C", .unit = "мм²/с", .format = kFixed3,
     .read = St<&CalcState::rVt100>, .at = {.inputs = 90}},
    {.name = "Gm", .description = "Масса масла в ванне", .unit = "кг", .format = kFixed3, .read = St<&CalcState::Gm>,
     .at = {.report = 230, .listing = 50, .inputs = 50}, .section = kInputs},
    {.name = "T0", .description = "Температура окружающего воздуха", .unit = "°C", .format = FixedFormat(1),
     .read = St<&CalcState::T0>, .at = {.report = 240, .listing = 80, .inputs = 100}, .section = kInputs,
     .listingFormat = kFixed3},
    {.name = "Ssv", .description = "Площадь свободной поверхности охлаждения корпуса", .unit = "м²", .format = kFixed3,
     .read = St<&CalcState::Ssv>, .at = {.report = 250, .listing = 90, .inputs = 110}, .section = kInputs},
    {.name = "Kt", .description = "Коэффициент теплопередачи корпуса", .unit = "Вт/(м²·°C)", .format = kFixed3,
     .read = St<&CalcState::Kt>, .at = {.report = 260, .listing = 100, .inputs = 120}, .section = kInputs},
    {.name = "Gr", .description = "Масса редуктора", .unit = "кг", .format = kFixed3, .read = St<&CalcState::Gr>,
     .at = {.report = 270, .listing = 20, .inputs = 20}, .section = kInputs},
    {.name = "DVent", .description = "Диаметр вентилятора", .unit = "мм", .format = FixedFormat(1),
     .read = St<&CalcState::DVent>, .at = {.report = 280, .listing = 110, .inputs = 130}, .section = kInputs,
     .listingFormat = kFixed3, .listed = WithFan},
    {.name = "SVent", .description = "Площадь части поверхности корпуса, обдуваемой вентилятором", .unit = "м²",
     .format = kFixed3, .read = St<&CalcState::SVent>, .at = {.report = 290, .listing = 120, .inputs = 140},
     .section = kInputs, .listed = WithFan},
    {.name = "Kpd_Op", .description = "К.П.Д. в опорах", .unit = "", .format = kFixed3, .read = St<&CalcState::Kpd_Op>,
     .at = {.report = 300, .listing = 30, .inputs = 30}, .section = kInputs},
    {.name = "Kpd", .description = "К.П.Д. передачи", .unit = "", .format = kFixed3, .read = Res<&ThermalResult::Kpd>,
     .at = {.report = 310, .listing = 100, .json = 100}, .section = kResults, .label = "К.П.Д. редуктора"},
    {.name = "Tr", .description = "Установившаяся температура масла", .unit = "°C", .format = FixedFormat(1),
     .read = Res<&ThermalResult::Tr>, .at = {.report = 320, .listing = 120, .json = 120}, .section = kResults,
     .label = "Температура масла"},
    {.name = "Vtr", .description = "Кинематическая вязкость масла при установившейся температуре", .unit = "мм²/с",
     .format = FixedFormat(1), .read = Res<&ThermalResult::Vtr>, .at = {.report = 330, .listing = 130, .json = 130},
     .section = kResults, .label = "Кинематическая вязкость масла при этой температуре"},
    {.name = "Tmax", .description = "Предельная температура масла", .unit = "°C", .format = FixedFormat(0),
     .read = LimitTemperature, .at = {.report = 340}},
    {.name = "TimeR", .description = "Время разогрева масла до предельной температуры", .unit = "ч",
     .format = FixedFormat(1), .read = Res<&ThermalResult::TimeR>, .at = {.report = 350, .json = 140},
     .section = kResults},
    {.name = "TimeRNoFan", .description = "Время разогрева масла до 90 °C без вентилятора",
     .unit = "ч", .format = kText, .read = WarmUpShown<&ThermalResult::TimeRNoFan>,
     .at = {.report = 352, .listing = 140, .json = 142}, .section = kResults,
     .label = "Время разогрева до 90°C без вентилятора", .listingText = WarmUpShownText,
     .jsonRead = Res<&ThermalResult::TimeRNoFan>},
    {.name = "TimeRFan", .description = "Время разогрева масла до 90 °C с вентилятором",
     .unit = "ч", .format = kText, .read = WarmUpShown<&ThermalResult::TimeRFan>,
     .at = {.report = 354, .listing = 145, .json = 144}, .section = kResults,
     .label = "Время разогрева до 90°C с вентилятором", .listed = WithFan, .listingText = WarmUpShownText,
     .jsonRead = Res<&ThermalResult::TimeRFan>},
    {.name = "isTimeRNoFanReached", .description = "Предельная температура достигается без вентилятора",
     .unit = "", .format = kYesNo, .read = WarmUpReached<&ThermalResult::TimeRNoFan>, .at = {.report = 356}},
    {.name = "isTimeRFanReached", .description = "Предельная температура достигается с вентилятором",
     .unit = "", .format = kYesNo, .read = WarmUpReached<&ThermalResult::TimeRFan>, .at = {.report = 358}},
    {.name = "KoefA", .description = "Коэффициент A закона вязкости масла каталога", .unit = "", .format = kFixed3,
     .read = St<&CalcState::KoefA>, .at = {.inputs = 150}},
    {.name = "KoefB", .description = "Коэффициент B закона вязкости масла каталога", .unit = "", .format = kFixed3,
     .read = St<&CalcState::KoefB>, .at = {.inputs = 160}},
    {.name = "KoefC", .description = "Коэффициент C закона вязкости масла каталога", .unit = "", .format = kFixed3,
     .read = St<&CalcState::KoefC>, .at = {.inputs = 170}},
    {.name = "KoefD", .description = "Коэффициент D закона вязкости масла каталога", .unit = "", .format = kFixed3,
     .read = St<&CalcState::KoefD>, .at = {.inputs = 180}},
    {.name = "KoefE", .description = "Коэффициент E закона вязкости масла каталога", .unit = "", .format = kFixed3,
     .read = St<&CalcState::KoefE>, .at = {.inputs = 190}},
    {.name = "Rho", .description = "Приведенный угол трения", .unit = "", .format = kDms,
     .read = Res<&ThermalResult::Rho>, .at = {.report = 440, .listing = 90, .json = 160}, .section = kForces,
     .listingFormat = kDmsDegrees},
    {.name = "Vw", .description = "Начальный угол подъема линии витка", .unit = "", .format = kDms,
     .read = St<&CalcState::Vw>, .at = {.report = 450, .listing = 100}, .section = kForces,
     .listingFormat = kDmsDegrees},
    {.name = "Ft2", .description = "Окружная сила на колесе", .unit = "Н", .format = kFixed3,
     .read = Res<&ThermalResult::Ft2>, .at = {.report = 360, .listing = 10}, .section = kForces},
    {.name = "Fa1", .description = "Осевая сила на червяке", .unit = "Н", .format = kFixed3,
     .read = Res<&ThermalResult::Fa1>, .at = {.report = 370, .listing = 20}, .section = kForces},
    {.name = "Fr", .description = "Радиальная сила на червяке и колесе", .unit = "Н", .format = kFixed3,
     .read = Res<&ThermalResult::Fr>, .at = {.report = 380, .listing = 30}, .section = kForces},
    {.name = "Ft1", .description = "Окружная сила на червяке", .unit = "Н", .format = kFixed3,
     .read = Res<&ThermalResult::Ft1>, .at = {.report = 390, .listing = 40, .forces = 40}, .section = kForces},
    {.name = "Fa2", .description = "Осевая сила на колесе", .unit = "Н", .format = kFixed3,
     .read = Res<&ThermalResult::Fa2>, .at = {.report = 400, .listing = 50, .forces = 50}, .section = kForces},
    {.name = "T1", .description = "Вращающий момент на валу червяка", .unit = "Н·м", .format = kFixed3,
     .read = Res<&ThermalResult::T1>, .at = {.report = 410, .listing = 60, .forces = 60}, .section = kForces},
    {.name = "Power1", .description = "Мощность на валу червяка", .unit = "кВт", .format = kFixed3,
     .read = Res<&ThermalResult::P1>, .at = {.report = 420, .listing = 70, .forces = 70}, .section = kForces,
     .symbol = "P1"},
    {.name = "Power2", .description = "Мощность на валу колеса", .unit = "кВт", .format = kFixed3,
     .read = Res<&ThermalResult::P2>, .at = {.report = 430, .listing = 80, .forces = 80}, .section = kForces,
     .symbol = "P2"},
    {.name = "SelfLocking", .description = "Передача самотормозящая (γw ≤ ρ′)", .unit = "", .format = kYesNo,
     .read = Res<&ThermalResult::SelfLocking>, .at = {.report = 460, .listing = 110, .forces = 90},
     .section = kForces, .label = "Передача самотормозящая", .named = false},
    {.name = "WormSpan", .description = "Расстояние между опорами червяка", .unit = "мм", .format = kFixed3,
     .read = Res<&ThermalResult::WormSpan>, .at = {.report = 500, .listing = 300, .json = 170}, .section = kResults,
     .present = Stiffness},
    {.name = "WormDeflection", .description = "Прогиб червяка", .unit = "мм", .format = FixedFormat(4),
     .read = Res<&ThermalResult::WormDeflection>, .at = {.report = 510, .listing = 310, .json = 180},
     .section = kResults, .present = Stiffness},
    {.name = "WormDeflectionLimit", .description = "Допускаемый прогиб червяка", .unit = "мм", .format = FixedFormat(4),
     .read = Res<&ThermalResult::WormDeflectionLimit>, .at = {.report = 520, .listing = 320, .json = 190},
     .section = kResults, .present = Stiffness},
    {.name = "isStiffness", .description = "Жесткость червяка проверена", .unit = "", .format = kYesNo,
     .read = StiffnessFlag, .at = {.report = 530}},
    {.name = "isWormSpanProposed", .description = "Расстояние между опорами червяка принято по предложению", .unit = "",
     .format = kYesNo, .read = Res<&ThermalResult::WormSpanProposed>, .at = {.report = 540}},
    {.name = "WormStiffness", .description = "Прогиб червяка не превышает допускаемый", .unit = "", .format = kYesNo,
     .read = StiffMet, .at = {.report = 550}},
    {.name = "WormStiffnessVerdict", .description = "Вывод по жесткости червяка", .unit = "", .format = kText,
     .read = StiffText, .at = {.report = 560}},
    {.name = "WormStiffnessAdvice", .description = "Что изменить для жесткости червяка", .unit = "", .format = kText,
     .read = StiffAdvice, .at = {.report = 570}},
    {.name = "OilTemperature", .description = "Температура масла не превышает предельную", .unit = "",
     .format = kYesNo, .read = OilMet, .at = {.report = 470}},
    {.name = "OilTemperatureVerdict", .description = "Вывод по температуре масла", .unit = "", .format = kText,
     .read = OilText, .at = {.report = 480}},
    {.name = "OilTemperatureAdvice", .description = "Что изменить для снижения температуры масла", .unit = "",
     .format = kText, .read = OilAdvice, .at = {.report = 490}},
};
// clang-format on

}  // namespace

std::span<const ThermalValueRow> ThermalValues() { return kRows; }

namespace {

std::string DeflectionAdvice(const CalcState&, const ThermalResult& r) {
  (void)r;
  return "Уменьшите расстояние между опорами червяка или увеличьте коэффициент диаметра червяка q "
         "(диаметр червяка)";
}

}  // namespace

std::vector<Verdict> ThermalVerdicts(const CalcState& st, const ThermalResult& r) {
  const bool met = OilTemperatureMet(r);
  const char* advice =
      WithFan(st) ? "Увеличьте площадь поверхности охлаждения корпуса (ребра) или межосевое расстояние либо "
                    "примените водяное охлаждение масла"
                  : "Установите вентилятор на валу червяка или увеличьте площадь поверхности охлаждения "
                    "корпуса";
  std::vector<Verdict> v{Verdict{"OilTemperature", met,
                                 TranslateText(met ? "Температура масла не превышает предельную"
                                                   : "Температура масла превышает предельную"),
                                 met ? std::string() : TranslateText(advice)}};
  if (r.StiffnessChecked) {
    const bool stiff = WormStiffnessMet(r);
    v.push_back(Verdict{"WormStiffness", stiff,
                        TranslateText(stiff ? "Прогиб червяка не превышает допускаемый"
                                            : "Прогиб червяка превышает допускаемый"),
                        stiff ? std::string() : TranslateText(DeflectionAdvice(st, r))});
  }
  return v;
}

}  // namespace korvex
