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

bool LifeGiven(const CalcState&, const StrengthResult& r) { return r.LifeGiven; }
bool CatalogueCv(const CalcState&, const StrengthResult& r) { return r.Cv > 0; }
bool SpeedChecked(const CalcState&, const StrengthResult& r) { return r.SpeedChecked; }
bool PeakGiven(const CalcState&, const StrengthResult& r) { return r.PeakGiven; }
bool PeakChecked(const CalcState&, const StrengthResult& r) { return r.PeakChecked; }
bool PeakUnchecked(const CalcState&, const StrengthResult& r) { return r.PeakGiven && !r.PeakChecked; }
bool SourceShown(const CalcState&, const StrengthResult& r) {
  return r.LifeGiven || r.AllowablesFromCatalogue;
}
ValueReading AllowablesSource(const CalcState&, const StrengthResult& r) {
  if (!r.AllowablesFromCatalogue) return TranslateText("заданные, без коэффициентов долговечности");
  return TranslateText(r.LifeGiven
                           ? "из каталога материалов при скорости скольжения, с коэффициентами долговечности"
                           : "из каталога материалов при скорости скольжения");
}
ValueReading DutyText(const CalcState& st, const StrengthResult&) {
  if (!st.DutySteps.empty()) return TranslateText("ступени Ti/T:ti/t ") + st.DutySteps;
  if (st.DutyMode == 0) return TranslateText("постоянная нагрузка (режим 0)");
  return TranslateText("типовой режим ") + std::to_string(st.DutyMode);
}
ValueReading PeakNote(const CalcState&, const StrengthResult&) {
  return TranslateText("не выполнена: пределы [σ]Hmax и [σ]Fmax задаются по материалу из каталога");
}
template <bool (*Pred)(const CalcState&, const StrengthResult&)>
ValueReading Flag(const CalcState& st, const StrengthResult& r) {
  return Pred(st, r);
}
// The verdict of a check that may not have been made: its text and advice, empty when not made.
const Verdict* VerdictOf(const std::vector<Verdict>& v, std::string_view key) {
  for (const Verdict& x : v)
    if (x.key == key) return &x;
  return nullptr;
}
template <const char* Key>
ValueReading CheckMet(const CalcState&, const StrengthResult& r) {
  const auto v = StrengthVerdicts(r);
  const Verdict* x = VerdictOf(v, Key);
  return x && x->met;
}
template <const char* Key, bool Advice>
ValueReading CheckText(const CalcState&, const StrengthResult& r) {
  const auto v = StrengthVerdicts(r);
  const Verdict* x = VerdictOf(v, Key);
  return x ? (Advice ? x->advice : x->text) : std::string();
}
constexpr char kSliding[] = "SlidingSpeed";
constexpr char kPeakContact[] = "PeakContact";
constexpr char kPeakBending[] = "PeakBending";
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
    {.name = "AllowablesSource", .description = "Допускаемые напряжения", .unit = "", .format = kText,
     .read = AllowablesSource, .at = {.report = 330, .listing = 130}, .section = kResults, .named = false,
     .present = SourceShown},
    {.name = "Cv", .description = "Коэффициент скорости скольжения оловянной бронзы", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::Cv>, .at = {.report = 340, .listing = 140, .json = 130}, .section = kResults,
     .present = CatalogueCv},
    {.name = "LifeHours", .description = "Требуемый ресурс", .unit = "ч", .format = FixedFormat(1, 10),
     .read = Res<&StrengthResult::LifeHours>, .at = {.report = 350, .listing = 150}, .section = kResults,
     .present = LifeGiven},
    {.name = "Duty", .description = "Режим нагружения", .unit = "", .format = kText, .read = DutyText,
     .at = {.report = 360, .listing = 160}, .section = kResults, .named = false, .present = LifeGiven},
    {.name = "NHE", .description = "Эквивалентное число циклов по контакту", .unit = "", .format = FixedFormat(0, 14),
     .read = Res<&StrengthResult::NHE>, .at = {.report = 370, .listing = 170, .json = 140}, .section = kResults,
     .present = LifeGiven},
    {.name = "NFE", .description = "Эквивалентное число циклов по изгибу", .unit = "", .format = FixedFormat(0, 14),
     .read = Res<&StrengthResult::NFE>, .at = {.report = 380, .listing = 180, .json = 150}, .section = kResults,
     .present = LifeGiven},
    {.name = "KHL", .description = "Коэффициент долговечности по контакту", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::KHL>, .at = {.report = 390, .listing = 190, .json = 160}, .section = kResults,
     .present = LifeGiven},
    {.name = "KFL", .description = "Коэффициент долговечности по изгибу", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::KFL>, .at = {.report = 400, .listing = 200, .json = 170}, .section = kResults,
     .present = LifeGiven},
    {.name = "VsMax", .description = "Допустимая скорость скольжения материала", .unit = "м/с", .format = kFixed3,
     .read = Res<&StrengthResult::VsMax>, .at = {.report = 410, .listing = 210}, .section = kResults,
     .present = SpeedChecked},
    {.name = "PeakRatio", .description = "Отношение пикового момента к расчетному Tpk/T", .unit = "", .format = kFixed3,
     .read = Res<&StrengthResult::PeakRatio>, .at = {.report = 420, .listing = 220}, .section = kResults,
     .present = PeakGiven},
    {.name = "SigmaHmax", .description = "Контактное напряжение при пиковой нагрузке", .unit = "МПа", .format = kFixed3,
     .read = Res<&StrengthResult::SigmaHmax>, .at = {.report = 430, .listing = 230, .json = 180}, .section = kResults,
     .present = PeakGiven},
    {.name = "SigmaHmaxLimit", .description = "Допускаемое контактное напряжение при пиковой нагрузке", .unit = "МПа",
     .format = kFixed3, .read = Res<&StrengthResult::SigmaHmaxLimit>, .at = {.report = 440, .listing = 240},
     .section = kResults, .present = PeakChecked},
    {.name = "SigmaFmax", .description = "Напряжение изгиба при пиковой нагрузке", .unit = "МПа", .format = kFixed3,
     .read = Res<&StrengthResult::SigmaFmax>, .at = {.report = 450, .listing = 250, .json = 190}, .section = kResults,
     .present = PeakGiven},
    {.name = "SigmaFmaxLimit", .description = "Допускаемое напряжение изгиба при пиковой нагрузке", .unit = "МПа",
     .format = kFixed3, .read = Res<&StrengthResult::SigmaFmaxLimit>, .at = {.report = 460, .listing = 260},
     .section = kResults, .present = PeakChecked},
    {.name = "PeakNote", .description = "Проверка при пиковой нагрузке", .unit = "", .format = kText, .read = PeakNote,
     .at = {.report = 470, .listing = 270}, .section = kResults, .named = false, .present = PeakUnchecked},
    {.name = "isSourceShown", .description = "Сказано, откуда допускаемые напряжения", .unit = "", .format = kYesNo,
     .read = Flag<SourceShown>, .at = {.report = 500}},
    {.name = "isLife", .description = "Задан ресурс", .unit = "", .format = kYesNo, .read = Flag<LifeGiven>,
     .at = {.report = 510}},
    {.name = "isCv", .description = "Коэффициент Cv по каталогу", .unit = "", .format = kYesNo, .read = Flag<CatalogueCv>,
     .at = {.report = 520}},
    {.name = "isSpeedChecked", .description = "Скорость скольжения проверена", .unit = "", .format = kYesNo,
     .read = Flag<SpeedChecked>, .at = {.report = 530}},
    {.name = "isPeak", .description = "Задана пиковая нагрузка", .unit = "", .format = kYesNo, .read = Flag<PeakGiven>,
     .at = {.report = 540}},
    {.name = "isPeakChecked", .description = "Проверка при пиковой нагрузке выполнена", .unit = "", .format = kYesNo,
     .read = Flag<PeakChecked>, .at = {.report = 550}},
    {.name = "isPeakUnchecked", .description = "Проверка при пиковой нагрузке не выполнена", .unit = "",
     .format = kYesNo, .read = Flag<PeakUnchecked>, .at = {.report = 560}},
    {.name = "SlidingSpeed", .description = "Скорость скольжения не выше допустимой для материала", .unit = "",
     .format = kYesNo, .read = CheckMet<kSliding>, .at = {.report = 570}},
    {.name = "SlidingSpeedVerdict", .description = "Вывод по скорости скольжения", .unit = "", .format = kText,
     .read = CheckText<kSliding, false>, .at = {.report = 580}},
    {.name = "SlidingSpeedAdvice", .description = "Что изменить для скорости скольжения", .unit = "", .format = kText,
     .read = CheckText<kSliding, true>, .at = {.report = 590}},
    {.name = "PeakContact", .description = "Условие контактной прочности при пиковой нагрузке выполнено", .unit = "",
     .format = kYesNo, .read = CheckMet<kPeakContact>, .at = {.report = 600}},
    {.name = "PeakContactVerdict", .description = "Вывод по контактной прочности при пиковой нагрузке", .unit = "",
     .format = kText, .read = CheckText<kPeakContact, false>, .at = {.report = 610}},
    {.name = "PeakContactAdvice", .description = "Что изменить для контактной прочности при пиковой нагрузке",
     .unit = "", .format = kText, .read = CheckText<kPeakContact, true>, .at = {.report = 620}},
    {.name = "PeakBending", .description = "Условие прочности по изгибу при пиковой нагрузке выполнено", .unit = "",
     .format = kYesNo, .read = CheckMet<kPeakBending>, .at = {.report = 630}},
    {.name = "PeakBendingVerdict", .description = "Вывод по изгибу при пиковой нагрузке", .unit = "", .format = kText,
     .read = CheckText<kPeakBending, false>, .at = {.report = 640}},
    {.name = "PeakBendingAdvice", .description = "Что изменить для изгиба при пиковой нагрузке", .unit = "",
     .format = kText, .read = CheckText<kPeakBending, true>, .at = {.report = 650}},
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

std::vector<Verdict> DesignLoadVerdicts(const StrengthResult& r) {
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

std::vector<Verdict> StrengthVerdicts(const StrengthResult& r) {
  std::vector<Verdict> v = DesignLoadVerdicts(r);
  const auto verdict = [](std::string_view key, bool met, const char* yes, const char* no,
                          const char* advice) {
    return Verdict{key, met, TranslateText(met ? yes : no), met ? std::string() : TranslateText(advice)};
  };
  if (r.SpeedChecked)
    v.push_back(verdict(
        "SlidingSpeed", SlidingSpeedMet(r), "Скорость скольжения не выше допустимой для материала венца",
        "Скорость скольжения выше допустимой для материала венца",
        "Уменьшите частоту вращения червяка или диаметр червяка либо выберите материал венца, "
        "допускающий большую скорость скольжения (оловянную бронзу)"));
  if (r.PeakChecked) {
    v.push_back(verdict(
        "PeakContact", PeakContactMet(r), "Условие контактной прочности при пиковой нагрузке выполнено",
        "Условие контактной прочности при пиковой нагрузке не выполнено",
        "Увеличьте межосевое расстояние или ограничьте пиковый момент (муфта предельного момента) "
        "либо выберите материал венца с большим пределом текучести"));
    v.push_back(verdict(
        "PeakBending", PeakBendingMet(r), "Условие прочности по изгибу при пиковой нагрузке выполнено",
        "Условие прочности по изгибу при пиковой нагрузке не выполнено",
        "Увеличьте модуль или ограничьте пиковый момент либо выберите материал венца с большим "
        "пределом текучести"));
  }
  return v;
}

}  // namespace korvex
