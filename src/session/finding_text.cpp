#include "session/finding_text.h"

#include <string_view>

#include "support/dictionary.h"
#include "support/numtext.h"

namespace korvex {

namespace {

struct Wording {
  FindingCode code;
  const char* text;  ///< the dictionary's source text; "%s" marks an argument
  int decimals;      ///< decimals of a real argument
  bool black;        ///< shown in black in the course-of-calculation list
};

using C = FindingCode;

// clang-format off
constexpr Wording kWordings[] = {
    {C::GeomInputIncomplete, "Исходные данные неполны, расчет не выполнен", 0, false},
    {C::GeomZ1NotPositive, "Число витков червяка должно быть больше нуля", 0, false},
    {C::GeomZ2NotPositive, "Число зубьев червячного колеса должно быть больше нуля", 0, false},
    {C::GeomModuleNotPositive, "Модуль должен быть больше нуля", 0, false},
    {C::GeomQNotPositive, "Коэффициент диаметра червяка должен быть больше нуля", 0, false},
    {C::GeomHaNotPositive, "Коэффициент высоты головки зуба должен быть больше нуля", 0, false},
    {C::GeomSNotPositive, "Коэффициент расчетной толщины должен быть больше нуля", 0, false},
    {C::GeomInputNotANumber, "Исходные данные содержат значение, не являющееся числом", 0, false},
    {C::GeomAngleDegreesRange, "Угол профиля зацепления: градусы %s вне допустимого диапазона от 10 до 40", 0, false},
    {C::GeomAngleMinutesRange, "Угол профиля зацепления: минуты %s вне допустимого диапазона от 0 до 60", 0, false},
    {C::GeomAngleSecondsRange, "Угол профиля зацепления: секунды %s вне допустимого диапазона от 0 до 60", 0, false},
    {C::GeomAccuracyWormInvalid,
     "Степень точности червяка «%s» не распознана, расчет не выполнен. Ожидается обозначение вида "
     "7-C или 8-7-6-Ba: степени от 3 до 12, вид сопряжения A, B, C, D, E или H, вид допуска a, b, c, d, h, "
     "x, y или z", 0, false},
    {C::GeomAccuracyWheelInvalid,
     "Степень точности червячного колеса «%s» не распознана, расчет не выполнен. Ожидается обозначение "
     "вида 7-C или 8-7-6-Ba: степени от 3 до 12, вид сопряжения A, B, C, D, E или H, вид допуска a, b, c, d, "
     "h, x, y или z", 0, false},
    {C::GeomProfileAngleRange, "Угол профиля зацепления должен быть больше 0° и меньше 90°, расчет не выполнен", 0, false},
    {C::GeomCentreDistanceMissing,
     "Не задано межосевое расстояние: в расчете по межосевому расстоянию оно должно быть больше нуля "
     "(поле 7 на странице 1)", 0, false},
    {C::GeomShiftUndefined,
     "Коэффициент смещения червяка не определяется: межосевое расстояние несоизмеримо велико по "
     "сравнению с модулем", 0, false},
    {C::GeomShiftValue, "Расчетное значение коэффициента смещения червяка = %s", 3, false},
    {C::GeomShiftRisk, "При таком значении возможно заострение и подрезание червячного колеса", 0, false},
    {C::GeomShiftAdviceDecrease,
     "Рекомендуется уменьшить коэффициент диаметра червяка или изменить межосевое расстояние", 0, false},
    {C::GeomShiftAdviceIncrease,
     "Рекомендуется увеличить коэффициент диаметра червяка или изменить межосевое расстояние", 0, false},
    {C::GeomWorkingDiameterZero,
     "Начальный диаметр червяка dw1 = m·(q + 2x) равен нулю, угол подъема витка не определяется", 0, false},
    {C::GeomWorkingDiameterAdvice,
     "Рекомендуется изменить коэффициент диаметра червяка или коэффициент смещения червяка", 0, false},
    {C::GeomBaseLeadUndefined,
     "Угол подъема витка на основном цилиндре не определяется при заданном угле профиля", 0, false},
    {C::GeomLengthRootNegative,
     "Длина нарезанной части червяка не определяется: наружный диаметр колеса не достигает вершин витков "
     "червяка (подкоренное выражение отрицательно)", 0, false},
    {C::GeomLengthAdvice, "Рекомендуется изменить коэффициент смещения червяка или межосевое расстояние", 0, false},
    {C::GeomContactAngleUndefined,
     "Коэффициент перекрытия не определяется: недопустимый угол профиля зацепления", 0, false},
    {C::GeomContactRootNegative,
     "Коэффициент перекрытия не определяется: диаметр вершин зубьев колеса меньше основного диаметра "
     "(подкоренное выражение отрицательно)", 0, false},
    {C::GeomContactAdvice,
     "Рекомендуется увеличить коэффициент смещения червяка или коэффициент высоты головки зуба", 0, false},
    {C::GeomWrapUndefined,
     "Угол обхвата червяка венцом колеса не определяется: диаметр вершин витков червяка равен 0,5·m", 0, false},
    {C::GeomSizesUndefined, "Размеры передачи не определяются при заданных исходных данных", 0, false},
    {C::GeomB1OutOfRange, "Длина нарезанной части червяка вне допустимого диапазона", 0, false},
    {C::GeomB2OutOfRange, "Ширина венца червячного колеса вне допустимого диапазона", 0, false},
    {C::GeomMeasuresUndefined, "Измерительные размеры передачи не определяются при заданных исходных данных", 0, false},
    {C::GeomUndercut, "Подрезание зубьев червячного колеса", 0, false},
    {C::GeomPointed, "Заострение зубьев червячного колеса", 0, false},
    {C::GeomLowContactRatio, "Коэффициент перекрытия < 1.2", 0, false},
    {C::GeomAllInNorm, "Контролируемые, измерительные параметры и параметры качества зацепления в норме", 0, true},

    {C::StrengthThMissing, "Не задана расчетная нагрузка (поле 1): она должна быть больше нуля.", 0, false},
    {C::StrengthNVedMissing, "Не задано число оборотов червяка (поле 2): оно должно быть больше нуля.", 0, false},
    {C::StrengthSigmaHdMissing,
     "Не заданы допускаемые напряжения по контакту (поле 5): они должны быть больше нуля.", 0, false},
    {C::StrengthSigmaFdMissing,
     "Не заданы допускаемые напряжения по изгибу (поле 6): они должны быть больше нуля.", 0, false},
    {C::StrengthHrchbMissing, "Не задана твердость витков червяка (поле 7): она должна быть больше нуля.", 0, false},
    {C::StrengthSlidingSpeedUndefined,
     "Скорость скольжения не определена: начальный диаметр червяка Dw1 не задан или угол подъема "
     "витка Vw недопустим. Выполните геометрический расчет.", 0, false},
    {C::StrengthD2Missing,
     "Делительный диаметр колеса D2 не задан: окружная сила не определена. Выполните "
     "геометрический расчет.", 0, false},
    {C::StrengthFt2Undefined, "Окружная сила на колесе не определена: расчетная нагрузка Th слишком велика.", 0, false},
    {C::StrengthFi2Zero,
     "Условный угол обхвата червяка колесом Fi2 равен нулю: длина контактных линий не определена. "
     "Выполните геометрический расчет.", 0, false},
    {C::StrengthKvDegreeAbove9,
     "Коэффициент нагрузки определен только для степеней точности червяка до 9-й включительно. "
     "Расчет на прочность не выполнен.", 0, false},
    {C::StrengthKvDegreeUnset, "Степень точности червяка не задана. Выполните геометрический расчет.", 0, false},
    {C::StrengthKvSpeedUndefined,
     "Скорость скольжения не определена: коэффициент нагрузки не может быть выбран.", 0, false},
    {C::StrengthContactRootNegative,
     "Контактное напряжение не определено: подкоренное выражение отрицательно (проверьте угол "
     "обхвата Fi2 и диаметры Dw1, D2).", 0, false},
    {C::StrengthContactProductZero,
     "Контактное напряжение не определено: произведение Dw1·D2·Lc практически равно нулю (проверьте "
     "угол обхвата Fi2 и диаметры Dw1, D2).", 0, false},
    {C::StrengthContactStressZero,
     "Контактное напряжение равно нулю: коэффициент запаса по контакту не определен.", 0, false},
    {C::StrengthKHSaveUndefined,
     "Коэффициент запаса по контакту не определен: контактное напряжение практически равно нулю.", 0, false},
    {C::StrengthZv2AngleInvalid,
     "Эквивалентное число зубьев колеса не определено: недопустимый угол подъема витка V. "
     "Выполните геометрический расчет.", 0, false},
    {C::StrengthYF2Undefined, "Коэффициент формы зуба колеса не определен: проверьте число зубьев Z2.", 0, false},
    {C::StrengthBendDivisorZero,
     "Напряжение изгиба не определено: модуль M или коэффициент диаметра червяка Q равен нулю. "
     "Выполните геометрический расчет.", 0, false},
    {C::StrengthBendStressZero, "Напряжение изгиба равно нулю: коэффициент запаса по изгибу не определен.", 0, false},
    {C::StrengthKFSaveUndefined,
     "Коэффициент запаса по изгибу не определен: напряжение изгиба практически равно нулю.", 0, false},
    {C::StrengthNotFinite,
     "Расчет на прочность не выполнен: получено недопустимое (бесконечное) значение.", 0, false},
    {C::StrengthDutyCycleInvalid, "Режим нагружения не принят: %s.", 0, false},

    {C::ThermalMaterialGroupUnknown,
     "Группа материала венца колеса %s не предусмотрена: коэффициент трения определен для групп 1, 2 и 3.",
     0, false},
    {C::ThermalVsNotPositive,
     "Скорость скольжения Vs должна быть больше нуля: проверьте частоту вращения "
     "червяка NVed и диаметр Dw1.", 0, false},
    {C::ThermalThNotPositive, "Расчетная нагрузка Th должна быть больше нуля.", 0, false},
    {C::ThermalNVedNotPositive, "Частота вращения червяка NVed должна быть больше нуля.", 0, false},
    {C::ThermalUNotPositive,
     "Передаточное число U должно быть больше нуля: выполните геометрический "
     "расчет.", 0, false},
    {C::ThermalVwNotPositive,
     "Угол подъема витка червяка Vw должен быть больше нуля: выполните "
     "геометрический расчет.", 0, false},
    {C::ThermalKpdOpNotPositive, "К.П.Д. в опорах Kpd_Op должен быть больше нуля.", 0, false},
    {C::ThermalKtNotPositive, "Коэффициент теплопередачи корпуса Kt должен быть больше нуля.", 0, false},
    {C::ThermalSsvNotPositive,
     "Площадь свободной поверхности охлаждения корпуса Ssv должна быть "
     "больше нуля.", 0, false},
    {C::ThermalVt50NotPositive,
     "Кинематическая вязкость масла при 50°C Vt50 должна быть больше нуля: "
     "выберите масло.", 0, false},
    {C::ThermalVt100NotPositive,
     "Кинематическая вязкость масла при 100°C Vt100 должна быть больше "
     "нуля: выберите масло.", 0, false},
    {C::ThermalFrictionUndefined, "Коэффициент трения не определен при скорости скольжения Vs = %s м/с.", 3, false},
    {C::ThermalMeshAngle90,
     "Угол подъема витка червяка Vw с углом трения достигает 90°: К.П.Д. зацепления "
     "не определен.", 0, false},
    {C::ThermalCoolingInconsistent,
     "Площадь части поверхности корпуса, обдуваемой вентилятором, SVent не согласуется с "
     "площадью Ssv: теплоотдача корпуса получается неположительной.", 0, false},
    {C::ThermalKpdNotPositive,
     "К.П.Д. редуктора получился неположительным (%s): потери на перемешивание масла или привод "
     "вентилятора превышают мощность.", 3, false},
    {C::ThermalOilTemperatureRange,
     "Температура масла Tr = %s °C вне области зависимости вязкости от температуры (выше 0 °C): "
     "проверьте температуру окружающего воздуха T0.", 1, false},
    {C::ThermalNotFinite,
     "Расчет прерван: величина %s получилась бесконечной или неопределенной. Проверьте исходные данные.",
     0, false},
};
// clang-format on

const Wording* WordingOf(FindingCode code) {
  for (const Wording& w : kWordings)
    if (w.code == code) return &w;
  return nullptr;
}

std::string ArgText(const FindingArg& a, int decimals) {
  if (const auto* i = std::get_if<long long>(&a)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&a)) return TrimBlank(FormatFixed(8, decimals, *d));
  return std::get<std::string>(a);
}

}  // namespace

std::string FindingText(const Finding& f) {
  const Wording* w = WordingOf(f.code);
  if (!w) return {};
  std::string line = TranslateText(w->text);
  size_t from = 0;
  for (const FindingArg& a : f.args) {
    const size_t at = line.find("%s", from);
    if (at == std::string::npos) break;
    const std::string value = ArgText(a, w->decimals);
    line.replace(at, 2, value);
    from = at + value.size();
  }
  return line;
}

std::vector<std::string> FindingLines(const CalcOutcome& o) {
  std::vector<std::string> lines;
  lines.reserve(o.findings.size());
  for (const Finding& f : o.findings) lines.push_back(FindingText(f));
  return lines;
}

CourseColour OutcomeColour(const CalcOutcome& o) {
  for (const Finding& f : o.findings) {
    const Wording* w = WordingOf(f.code);
    if (!w || !w->black) return CourseColour::Red;
  }
  return CourseColour::Black;
}

}  // namespace korvex
