// korvex-oilfit: turns the reviewed oil list into the source of the oil catalogue.
//
//   korvex-oilfit OILS.csv OUTPUT.csv
//
// OILS.csv (UTF-8; "#" starts a comment line; values separated by ";"; first line is the header
// "grade;nu40;nu100;note;sources") gives per oil the kinematic viscosities at 40 and 100 degC in
// mm2/s. For each oil the program
//   1. takes the viscosity-temperature relation of ASTM D341 (Walther) through the two values:
//      log10 log10 (nu + 0.7) = a - b log10 T, T in kelvin;
//   2. derives the viscosity at 50 degC from it (rounded to 0.1 mm2/s, so that the thermal
//      window's 3-decimal field carries it back unchanged);
//   3. fits the catalogue's law ln nu = A T^2 + B ln T + C/T + D T + E (T in degC) by least
//      squares of ln nu over 20..150 degC in steps of 1 degC;
// and writes OUTPUT.csv in the layout of korvex-mkdbf with the fields MARK_OIL, VT_50, VT_100,
// NOTE, KOEF_A_T (= A * 1e6), KOEF_B_T, KOEF_C_T, KOEF_D_T (= D * 1e3), KOEF_E_T. The fit is
// checked with the coefficients as stored: an error over 2 % of the viscosity anywhere in the
// range fails the build.

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/degmath.h"
#include "support/numtext.h"
#include "support/replace_file.h"

using namespace korvex;

namespace {

constexpr double kKelvin = 273.15;
constexpr int kFitFrom = 20, kFitTo = 150;  // degC
constexpr int kCoefDecimals = 12;
constexpr double kMaxRelError = 0.02;

struct Oil {
  std::string grade, note;
  double nu40 = 0, nu100 = 0;
};

/// Walther's relation through (40 degC, nu40) and (100 degC, nu100).
struct Walther {
  double a = 0, b = 0;
  Walther(double nu40, double nu100) {
    const double y1 = std::log10(std::log10(nu40 + 0.7));
    const double y2 = std::log10(std::log10(nu100 + 0.7));
    const double x1 = std::log10(40 + kKelvin), x2 = std::log10(100 + kKelvin);
    b = (y1 - y2) / (x2 - x1);
    a = y1 + b * x1;
  }
  double operator()(double tC) const {
    return std::pow(10, std::pow(10, a - b * std::log10(tC + kKelvin))) - 0.7;
  }
};

using Coefs = std::array<double, 5>;  // A, B, C, D, E

std::array<double, 5> Basis(double t) { return {t * t, std::log(t), 1 / t, t, 1}; }

double LawLn(const Coefs& c, double t) {
  const auto f = Basis(t);
  double s = 0;
  for (int j = 0; j < 5; ++j) s += c[j] * f[j];
  return s;
}

/// Least squares by Householder QR on column-scaled data (the columns differ by orders of
/// magnitude, so normal equations would lose most digits).
Coefs FitLaw(const Walther& w) {
  const int m = kFitTo - kFitFrom + 1, n = 5;
  std::vector<std::array<double, 5>> a(m);
  std::vector<double> y(m);
  for (int i = 0; i < m; ++i) {
    const double t = kFitFrom + i;
    a[i] = Basis(t);
    y[i] = std::log(w(t));
  }
  std::array<double, 5> scale{};
  for (int j = 0; j < n; ++j) {
    double s = 0;
    for (int i = 0; i < m; ++i) s += a[i][j] * a[i][j];
    scale[j] = std::sqrt(s);
    for (int i = 0; i < m; ++i) a[i][j] /= scale[j];
  }
  for (int k = 0; k < n; ++k) {
    double norm = 0;
    for (int i = k; i < m; ++i) norm += a[i][k] * a[i][k];
    norm = std::sqrt(norm);
    const double alpha = a[k][k] > 0 ? -norm : norm;
    std::vector<double> v(m, 0);
    for (int i = k; i < m; ++i) v[i] = a[i][k];
    v[k] -= alpha;
    double vv = 0;
    for (int i = k; i < m; ++i) vv += v[i] * v[i];
    if (vv == 0) continue;
    for (int j = k; j < n; ++j) {
      double d = 0;
      for (int i = k; i < m; ++i) d += v[i] * a[i][j];
      for (int i = k; i < m; ++i) a[i][j] -= 2 * d / vv * v[i];
    }
    double d = 0;
    for (int i = k; i < m; ++i) d += v[i] * y[i];
    for (int i = k; i < m; ++i) y[i] -= 2 * d / vv * v[i];
  }
  Coefs c{};
  for (int k = n - 1; k >= 0; --k) {
    double s = y[k];
    for (int j = k + 1; j < n; ++j) s -= a[k][j] * c[j];
    c[k] = s / a[k][k];
  }
  for (int j = 0; j < n; ++j) c[j] /= scale[j];
  return c;
}

std::string Fixed(double x, int decimals) { return TrimBlank(FormatFixed(0, decimals, x)); }

double ParseNumber(const std::string& s, int line) {
  double x = 0;
  if (!TextToFloat(TrimBlank(s), x) || !(x > 0))
    throw std::runtime_error("line " + std::to_string(line) + ": not a positive number: " + s);
  return x;
}

std::vector<Oil> ReadOils(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<Oil> oils;
  std::string line;
  bool header = true;
  for (int no = 1; std::getline(in, line); ++no) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string t = TrimBlank(line);
    if (t.empty() || t[0] == '#') continue;
    std::vector<std::string> v;
    std::stringstream ss(line);
    for (std::string part; v.size() < 4 && std::getline(ss, part, ';');) v.push_back(part);
    std::string rest;
    std::getline(ss, rest);
    v.push_back(rest);
    if (header) {
      if (TrimBlank(v[0]) != "grade")
        throw std::runtime_error("line " + std::to_string(no) + ": header grade;nu40;... expected");
      header = false;
      continue;
    }
    if (v.size() < 5 || TrimBlank(v[4]).empty())
      throw std::runtime_error("line " + std::to_string(no) + ": grade;nu40;nu100;note;sources");
    Oil oil;
    oil.grade = TrimBlank(v[0]);
    oil.nu40 = ParseNumber(v[1], no);
    oil.nu100 = ParseNumber(v[2], no);
    oil.note = TrimBlank(v[3]);
    if (oil.nu100 >= oil.nu40)
      throw std::runtime_error("line " + std::to_string(no) + ": nu100 must be below nu40");
    oils.push_back(oil);
  }
  if (oils.empty()) throw std::runtime_error(path + ": no oils");
  return oils;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: korvex-oilfit OILS.csv OUTPUT.csv\n";
    return 2;
  }
  try {
    const std::vector<Oil> oils = ReadOils(argv[1]);
    std::ostringstream out;
    out << "# Generated by korvex-oilfit from "
        << "oils.csv"
        << "; do not edit.\n";
    out << "MARK_OIL:C:25;VT_50:N:8:1;VT_100:N:8:2;NOTE:C:20;KOEF_A_T:N:20:" << kCoefDecimals
        << ";KOEF_B_T:N:20:" << kCoefDecimals << ";KOEF_C_T:N:20:" << kCoefDecimals
        << ";KOEF_D_T:N:20:" << kCoefDecimals << ";KOEF_E_T:N:20:" << kCoefDecimals << "\n";
    for (const Oil& oil : oils) {
      const Walther w(oil.nu40, oil.nu100);
      const double nu50 = std::round(w(50) * 10) / 10;
      const Coefs c = FitLaw(w);
      // The coefficients as the catalogue stores them, read back as the program reads them.
      const std::array<std::string, 5> text = {Fixed(c[0] * 1e6, kCoefDecimals), Fixed(c[1], kCoefDecimals),
                                               Fixed(c[2], kCoefDecimals), Fixed(c[3] * 1e3, kCoefDecimals),
                                               Fixed(c[4], kCoefDecimals)};
      const Coefs stored = {TextToFloat(text[0]) * IntPower(10, -6), TextToFloat(text[1]),
                            TextToFloat(text[2]), TextToFloat(text[3]) * IntPower(10, -3),
                            TextToFloat(text[4])};
      double worst = 0;
      for (int t = kFitFrom; t <= kFitTo; ++t)
        worst = std::max(worst, std::fabs(std::exp(LawLn(stored, t)) / w(t) - 1));
      if (worst > kMaxRelError) {
        std::cerr << oil.grade << ": deviation " << worst * 100 << " % over " << kFitFrom << ".." << kFitTo
                  << " degC\n";
        return 1;
      }
      out << oil.grade << ";" << Fixed(nu50, 1) << ";" << Fixed(oil.nu100, 2) << ";" << oil.note;
      for (const std::string& s : text) out << ";" << s;
      out << "\n";
      std::printf("%-16s nu50 %7.1f  largest deviation %.3f %%\n", oil.grade.c_str(), nu50, worst * 100);
    }
    // Replaced in one step: a failed write leaves the previous catalogue source whole.
    ReplaceFile(argv[2], out.str());
  } catch (const std::exception& e) {
    std::cerr << "korvex-oilfit: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
