#include "geometry/pair_drawing_text.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace korvex {

namespace {

constexpr std::string_view kMagic = "korvex-drawing 2";

class Writer {
 public:
  void Num(double v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    Sep();
    out += std::string_view(buf, size_t(r.ptr - buf));
  }
  void Int(long v) { Num(double(v)); }
  void Pt(PairPoint p) { Num(p.x), Num(p.y); }
  void Word(std::string_view w) { Sep(), out += w; }
  /// A size's symbol as one word ("-" for none; a symbol has no blank).
  void Symbol(const std::string& s) {
    std::string w = s.empty() ? "-" : s;
    for (char& c : w)
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') c = '_';
    Word(w);
  }
  /// A text closes its line: everything after the tab up to the line's end.
  void Text(const std::string& t) {
    out += '\t';
    for (char c : t) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  }
  void Label(const PairLabel& l) { Pt(l.at), Num(l.height), Int(l.vertical), Num(l.width); }
  void End() {
    out += '\n';
    first = true;
  }
  std::string out;

 private:
  void Sep() {
    if (!first) out += ' ';
    first = false;
  }
  bool first = true;
};

class Reader {
 public:
  explicit Reader(std::string_view line) {
    const auto tab = line.find('\t');
    text = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    rest = line.substr(0, tab);
  }
  std::string_view Word() {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    const auto sp = rest.find(' ');
    std::string_view w = rest.substr(0, sp);
    rest.remove_prefix(sp == std::string_view::npos ? rest.size() : sp);
    return w;
  }
  double Num() {
    const std::string_view w = Word();
    double v = 0;
    const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
    if (r.ec != std::errc() || r.ptr != w.data() + w.size() || !std::isfinite(v)) ok = false;
    return v;
  }
  int Int() { return int(Num()); }
  std::string Symbol() {
    const std::string_view w = Word();
    if (w.empty()) ok = false;
    return w == "-" ? std::string() : std::string(w);
  }
  PairPoint Pt() {
    const double x = Num();
    return {x, Num()};
  }
  PairLabel Label() {
    PairLabel l;
    l.at = Pt();
    l.height = Num();
    l.vertical = Int() != 0;
    l.width = Num();
    if (l.width < 0) ok = false;
    l.text = std::string(text);
    return l;
  }
  bool ok = true;
  std::string_view text;

 private:
  std::string_view rest;
};

}  // namespace

std::string PairDrawingText(const PairDrawing& d) {
  Writer w;
  w.Word(kMagic);
  w.End();
  w.Word("sheet"), w.Int(int(d.Sheet)), w.Num(d.Width), w.Num(d.Height), w.Num(d.Unit), w.Num(d.Scale),
      w.Num(d.PaperWidth), w.Num(d.PaperHeight), w.Text(d.ScaleText), w.End();
  w.Word("format"), w.Text(d.Format), w.End();
  w.Word("message"), w.Text(d.Message), w.End();
  for (const PairShape& s : d.Shapes)
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, PairSegment>) w.Word("L"), w.Pt(x.a), w.Pt(x.b), w.Int(int(x.line));
          if constexpr (std::is_same_v<T, PairCircle>)
            w.Word("C"), w.Pt(x.centre), w.Num(x.radius), w.Int(int(x.line)), w.Int(int(x.fill));
          if constexpr (std::is_same_v<T, PairArc>)
            w.Word("A"), w.Pt(x.centre), w.Num(x.radius), w.Num(x.from), w.Num(x.to), w.Int(int(x.line));
          if constexpr (std::is_same_v<T, PairRect>)
            w.Word("R"), w.Pt(x.topLeft), w.Num(x.width), w.Num(x.height), w.Int(int(x.line)),
                w.Int(int(x.fill));
          if constexpr (std::is_same_v<T, PairDimension>)
            w.Word("D"), w.Pt(x.a), w.Pt(x.b), w.Num(x.value), w.Pt(x.from1), w.Pt(x.from2), w.Pt(x.lineA),
                w.Pt(x.lineB), w.Int(x.shelf), w.Pt(x.shelfKnee), w.Pt(x.shelfEnd), w.Symbol(x.symbol),
                w.Label(x.label), w.Text(x.label.text);
          if constexpr (std::is_same_v<T, PairLeader>)
            w.Word("E"), w.Pt(x.tip), w.Pt(x.knee), w.Pt(x.shelfEnd), w.Num(x.value), w.Pt(x.centre),
                w.Int(x.radius), w.Symbol(x.symbol), w.Label(x.label), w.Text(x.label.text);
          if constexpr (std::is_same_v<T, PairText>)
            w.Word("T"), w.Int(int(x.style)), w.Label(x.label), w.Text(x.label.text);
          w.End();
        },
        s);
  return w.out;
}

std::optional<PairDrawing> ReadPairDrawingText(std::string_view text) {
  PairDrawing d;
  bool magic = false;
  while (!text.empty()) {
    const auto nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    if (!magic) {
      if (line != kMagic) return std::nullopt;
      magic = true;
      continue;
    }
    Reader r(line);
    const std::string_view kind = r.Word();
    auto lineKind = [&](int v) {
      if (v < 0 || v > int(PairLine::Extension)) r.ok = false;
      return PairLine(v);
    };
    auto fillKind = [&](int v) {
      if (v < 0 || v > int(PairFill::Paper)) r.ok = false;
      return PairFill(v);
    };
    if (kind == "sheet") {
      const int sheet = r.Int();
      if (sheet < 0 || sheet > int(DrawingSheet::Wheel)) return std::nullopt;
      d.Sheet = DrawingSheet(sheet);
      d.Width = r.Num(), d.Height = r.Num(), d.Unit = r.Num(), d.Scale = r.Num();
      d.PaperWidth = r.Num(), d.PaperHeight = r.Num();
      d.ScaleText = std::string(r.text);
    } else if (kind == "format") {
      d.Format = std::string(r.text);
    } else if (kind == "message") {
      d.Message = std::string(r.text);
    } else if (kind == "L") {
      PairSegment s;
      s.a = r.Pt(), s.b = r.Pt(), s.line = lineKind(r.Int());
      d.Shapes.emplace_back(s);
    } else if (kind == "C") {
      PairCircle c;
      c.centre = r.Pt(), c.radius = r.Num(), c.line = lineKind(r.Int()), c.fill = fillKind(r.Int());
      d.Shapes.emplace_back(c);
    } else if (kind == "A") {
      PairArc a;
      a.centre = r.Pt(), a.radius = r.Num(), a.from = r.Num(), a.to = r.Num(), a.line = lineKind(r.Int());
      d.Shapes.emplace_back(a);
    } else if (kind == "R") {
      PairRect x;
      x.topLeft = r.Pt(), x.width = r.Num(), x.height = r.Num(), x.line = lineKind(r.Int()),
      x.fill = fillKind(r.Int());
      d.Shapes.emplace_back(x);
    } else if (kind == "D") {
      PairDimension m;
      m.a = r.Pt(), m.b = r.Pt(), m.value = r.Num(), m.from1 = r.Pt(), m.from2 = r.Pt(), m.lineA = r.Pt(),
      m.lineB = r.Pt(), m.shelf = r.Int() != 0, m.shelfKnee = r.Pt(), m.shelfEnd = r.Pt(),
      m.symbol = r.Symbol(), m.label = r.Label();
      d.Shapes.emplace_back(m);
    } else if (kind == "E") {
      PairLeader l;
      l.tip = r.Pt(), l.knee = r.Pt(), l.shelfEnd = r.Pt(), l.value = r.Num(), l.centre = r.Pt(),
      l.radius = r.Int() != 0, l.symbol = r.Symbol(), l.label = r.Label();
      d.Shapes.emplace_back(l);
    } else if (kind == "T") {
      PairText t;
      const int style = r.Int();
      if (style < 0 || style > int(PairTextStyle::Caption)) return std::nullopt;
      t.style = PairTextStyle(style);
      t.label = r.Label();
      d.Shapes.emplace_back(t);
    } else if (!line.empty()) {
      return std::nullopt;
    }
    if (!r.ok) return std::nullopt;
  }
  if (!magic) return std::nullopt;
  return d;
}

}  // namespace korvex
