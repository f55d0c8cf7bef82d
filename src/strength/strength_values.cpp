#include "strength/strength_values.h"

#include "support/dictionary.h"

namespace korvex {

namespace {

template <auto Member>
constexpr StrengthValueRow::Read St = &ReadState<StrengthResult, Member>;
template <auto Member>
constexpr StrengthValueRow::Read Res = &ReadResult<StrengthResult, Member>;

constexpr int kInputs = kStrengthListingInputs;
constexpr int kGeometry = kStrengthListingGeometry;
constexpr int kResults = kStrengthListingResults;
constexpr int kForces = kStrengthListingForces;

ValueReading ContactMet(const CalcState&, const StrengthResult& r) { return ContactStrengthMet(r); }
ValueReading BendingMet(const CalcState&, const StrengthResult& r) { return BendingStrengthMet(r); }
ValueReading ContactText(const CalcState&, const StrengthResult& r) { return StrengthVerdicts(r)[0].text; }
ValueReading BendingText(const CalcState&, const StrengthResult& r) { return StrengthVerdicts(r)[1].text; }
ValueReading ContactAdvice(const CalcState&, const StrengthResult& r) {
  return StrengthVerdicts(r)[0].advice;
}
ValueReading BendingAdvice(const CalcState&, const StrengthResult& r) {
  return StrengthVerdicts(r)[1].advice;
}

// Descriptions are those of the strength sheet (Korvex_ST.frf); the listing's own texts are the
// labels. Places: report variables, listing (within its section), JSON object "strength".
// clang-format off
constexpr StrengthValueRow kRows[] = {
    {.name = "Z1", .description = "Число витков червяка", .unit = "", .format = kInt, .read = St<&CalcState::Z1>,
     .at = {.report = 10}},
    {.name = "Z2", .description = "Число зубьев червячного колеса", .unit = "", .format = kInt, .read = St<&CalcState::Z2>,
     .at = {.report = 20, .listing = 10}, .section = kGeometry, .label = "Число зубьев колеса"},
    {.name = "M", .description = "Модуль", .unit = "мм", .format = kFixed3, .read = St<&CalcState::M>,
     .at = {.report = 30, .listing = 20}, .section = kGeometry},
    {.name = "Q", .description = "Коэффициент диаметра червяка", .unit = "", .format = kFixed3, .read = St<&CalcState::Q>,
     .at = {.report = 40, .listing = 30}, .section = kGeometry},
    {.name = "TypeWorm", .description = "Тип червяка", .unit = "", .format = kText, .read = St<&CalcState::TypeWormText>,
     .at = {.report = 50}},
    {.name = "TypeMachining", .description = "Способ обработки витков червяка", .unit = "", .format = kText,
     .read = St<&CalcState::TypeMachining>, .at = {.report = 60}},
    {.name = "Alfx", .description = "Угол профиля витка червяка", .unit = "", .format = kDms, .read = St<&CalcState::Alfx>,
     .at = {.report = 70}},
    {.name = "Gear_Step_1", .description = "Степень точности и вид сопряжения червяка", .unit = "", .format = kText,
     .read = St<&CalcState::DegreeOfAccuracy_1>, .at = {.report = 80, .listing = 90}, .section = kGeometry,
     .label = "Степень точности червяка", .named = false},
    {.name = "Gear_Step_2", .description = "Степень точности и вид сопряжения колеса", .unit = "", .format = kText,
     .read = St<&CalcState::DegreeOfAccuracy_2>, .at = {.report = 90}},
    {.name = "X", .description = "Коэффициент смещения червяка", .unit = "", .format = kFixed3, .read = St<&CalcState::X>,
     .at = {.report = 100}},
    {.name = "Aw", .description = "Межосевое расстояние", .unit = "мм", .format = kFixed3, .read = St<&CalcState::Aw>,
     .at = {.report = 110}},
    {.name = "U", .description = "Передаточное число", .unit = "", .format = kFixed3, .read = St<&CalcState::U>,
     .at = {.report = 120}},
    {.name = "D2", .description = "Делительный диаметр червячного колеса", .unit = "мм", .format = kFixed3,
     .read = St<&CalcState::D2>, .at = {.listing = 40}, .section = kGeometry, .label = "Делительный диаметр колеса"},
    {.name = "Dw1", .description = "Начальный диаметр червяка", .unit = "мм", .format = kFixed3, .read = St<&CalcState::Dw1>,
     .at = {.listing = 50}, .section = kGeometry},
    {.name = "V", .description = "Делительный угол подъема линии витка", .unit = "", .format = kDms,
     .read = St<&CalcState::V>, .at = {.listing = 60}, .section = kGeometry, .listingFormat = kDmsTrimmed},
    {.name = "Vw", .description = "Начальный угол подъема линии витка", .unit = "", .format = kDms,
     .read = St<&CalcState::Vw>, .at = {.listing = 70}, .section = kGeometry, .listingFormat = kDmsTrimmed},
    {.name = "Fi2", .description = "Половина условного угла обхвата червяка венцом колеса", .unit = "", .format = kDms,
     .read = St<&CalcState::Fi2>, .at = {.listing = 80}, .section = kGeometry, .listingFormat = kDmsTrimmed},
    {.name = "Hrc", .description = "Твердость активных поверхностей витков червяка", .unit = "HRC", .format = kInt,
     .read = St<&CalcState::Hrc>, .at = {.report = 130, .listing = 10, .json = 120}, .section = kResults,
     .label = "Твердость витков червяка"},
    {.name = "Mater_Gears", .description = "Материал венца червячного колеса", .unit = "", .format = kText,
     .read = St<&CalcState::Mater_Gears>, .at = {.report = 140, .listing = 30, .inputs = 30}, .section = kInputs},
    {.name = "Mater_Group", .description = "Группа материала", .unit = "", .format = kInt,
     .read = St<&CalcState::Mater_Group>, .at = {.listing = 40, .inputs = 40}, .section = kInputs},
    {.name = "Th", .description = "Расчетная нагрузка (вращающий момент на колесе)", .unit = "Н·м", .format = kFixed3,
     .read = St<&CalcState::Th>, .at = {.report = 150, .listing = 10, .inputs = 10}, .section = kInputs, .label = "Расчетная нагрузка"},
    {.name = "NVed", .description = "Частота вращения червяка", .unit = "об/мин", .format = kFixed3,
     .read = St<&CalcState::NVed>, .at = {.report = 160, .listing = 20, .inputs = 20}, .section = kInputs,
     .label = "Число оборотов на червяке"},
    {.name = "HRCHB", .description = "Твердость витков червяка, HRC или HB", .unit = "", .format = kInt,
     .read = St<&CalcState::HRCHB>, .at = {.listing = 70, .inputs = 70}, .section = kInputs},
    {.name = "Vs", .description = "Скорость скольжения в зацеплении", .unit = "м/с", .format = kFixed3,
     .read = Res<&StrengthResult::Vs>, .at = {.report = 170, .listing = 20, .json = 10}, .section = kResults,
     .label = "Скорость скольжения"},
    {.name = "ZSigma", .description = "Коэффициент материала", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::ZSigma>, .at = {.listing = 30, .json = 20}, .section = kResults},
    {.name = "Ft2", .description = "Окружная сила на колесе", .unit = "Н", .format = kFixed3,
     .read = Res<&StrengthResult::Ft2>, .at = {.report = 240, .listing = 10, .json = 30, .forces = 10},
     .section = kForces},
    {.name = "Fa1", .description = "Осевая сила на червяке", .unit = "Н", .format = kFixed3,
     .read = Res<&StrengthResult::Fa1>, .at = {.report = 250, .listing = 20, .forces = 20}, .section = kForces},
    {.name = "Fr", .description = "Радиальная сила на червяке и колесе", .unit = "Н", .format = kFixed3,
     .read = Res<&StrengthResult::Fr>, .at = {.report = 260, .listing = 30, .forces = 30}, .section = kForces},
    {.name = "Kv", .description = "Коэффициент нагрузки", .unit = "", .format = kFixed3, .read = Res<&StrengthResult::Kv>,
     .at = {.listing = 50, .json = 40}, .section = kResults},
    {.name = "Lc", .description = "Коэффициент длины контактных линий", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::Lc>, .at = {.listing = 60, .json = 50}, .section = kResults},
    {.name = "Sigma_H", .description = "Контактное напряжение зубьев колеса", .unit = "МПа", .format = kFixed3,
     .read = Res<&StrengthResult::Sigma_H>, .at = {.report = 180, .listing = 70, .json = 60}, .section = kResults,
     .label = "Контактное напряжение"},
    {.name = "Sigma_Hd", .description = "Допускаемое контактное напряжение", .unit = "МПа", .format = kFixed3,
     .read = St<&CalcState::Sigma_Hd>, .at = {.report = 190, .listing = 50, .inputs = 50}, .section = kInputs,
     .label = "Допускаемые напряжения по контакту"},
    {.name = "KHSave", .description = "Коэффициент запаса по контактным напряжениям [σH]/σH", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::KHSave>, .at = {.report = 200, .listing = 80, .json = 70}, .section = kResults,
     .label = "Коэффициент запаса по контакту"},
    {.name = "Zv2", .description = "Эквивалентное число зубьев колеса", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::Zv2>, .at = {.listing = 90, .json = 80}, .section = kResults},
    {.name = "YF2", .description = "Коэффициент формы зуба", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::YF2>, .at = {.listing = 100, .json = 90}, .section = kResults},
    {.name = "Sigma_F", .description = "Напряжение изгиба зубьев колеса", .unit = "МПа", .format = kFixed3,
     .read = Res<&StrengthResult::Sigma_F>, .at = {.report = 210, .listing = 110, .json = 100}, .section = kResults,
     .label = "Напряжение изгиба"},
    {.name = "Sigma_Fd", .description = "Допускаемое напряжение изгиба", .unit = "МПа", .format = kFixed3,
     .read = St<&CalcState::Sigma_Fd>, .at = {.report = 220, .listing = 60, .inputs = 60}, .section = kInputs,
     .label = "Допускаемые напряжения по изгибу"},
    {.name = "KFSave", .description = "Коэффициент запаса по напряжениям изгиба [σF]/σF", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::KFSave>, .at = {.report = 230, .listing = 120, .json = 110}, .section = kResults,
     .label = "Коэффициент запаса по изгибу"},
    {.name = "ContactStrength", .description = "Условие контактной прочности выполнено", .unit = "", .format = kYesNo,
     .read = ContactMet, .at = {.report = 270}},
    {.name = "BendingStrength", .description = "Условие прочности по напряжениям изгиба выполнено", .unit = "",
     .format = kYesNo, .read = BendingMet, .at = {.report = 280}},
    {.name = "ContactVerdict", .description = "Вывод по контактной прочности", .unit = "", .format = kText,
     .read = ContactText, .at = {.report = 290}},
    {.name = "BendingVerdict", .description = "Вывод по прочности на изгиб", .unit = "", .format = kText,
     .read = BendingText, .at = {.report = 300}},
    {.name = "ContactAdvice", .description = "Что изменить для контактной прочности", .unit = "", .format = kText,
     .read = ContactAdvice, .at = {.report = 310}},
    {.name = "BendingAdvice", .description = "Что изменить для прочности на изгиб", .unit = "", .format = kText,
     .read = BendingAdvice, .at = {.report = 320}},
};
// clang-format on

}  // namespace

std::span<const StrengthValueRow> StrengthValues() { return kRows; }

std::vector<Verdict> StrengthVerdicts(const StrengthResult& r) {
  const auto verdict = [](std::string_view key, bool met, const char* yes, const char* no,
                          const char* advice) {
    return Verdict{key, met, TranslateText(met ? yes : no), met ? std::string() : TranslateText(advice)};
  };
  return {
      verdict("ContactStrength", ContactStrengthMet(r), "Условие контактной прочности выполнено",
              "Условие контактной прочности не выполнено",
              "Увеличьте межосевое расстояние или модуль либо выберите материал венца с большим "
              "допускаемым контактным напряжением"),
      verdict("BendingStrength", BendingStrengthMet(r), "Условие прочности по напряжениям изгиба выполнено",
              "Условие прочности по напряжениям изгиба не выполнено",
              "Увеличьте модуль либо выберите материал венца с большим допускаемым напряжением изгиба"),
  };
}

}  // namespace korvex
