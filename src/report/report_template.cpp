#include "report/report_template.h"

#include "support/dictionary.h"

namespace korvex {

std::string ReportValueText(const ReportValue& v) {
  switch (v.kind) {
    case ReportValue::Kind::Int:
      return std::to_string(v.i);
    case ReportValue::Kind::Bool:
      return TranslateText(v.b ? "да" : "нет");
    case ReportValue::Kind::Text:
      return v.text;
  }
  return {};
}

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/// One text between tags, translated; its spaces at both ends are kept as they stood.
std::string TranslateNode(std::string_view node) {
  size_t b = 0, e = node.size();
  while (b < e && IsSpace(node[b])) ++b;
  while (e > b && IsSpace(node[e - 1])) --e;
  if (b == e) return std::string(node);
  std::string key;
  bool gap = false;
  for (char c : node.substr(b, e - b)) {
    if (IsSpace(c)) {
      gap = true;
      continue;
    }
    if (gap) key += ' ';
    gap = false;
    key += c;
  }
  const std::string translated = TranslateText(key);
  if (translated == key) return std::string(node);
  return std::string(node.substr(0, b)) + translated + std::string(node.substr(e));
}

}  // namespace

std::string TranslateTemplateTexts(std::string_view tpl) {
  if (!DictionaryLoaded()) return std::string(tpl);
  std::string out;
  out.reserve(tpl.size() + tpl.size() / 4);
  size_t pos = 0;
  while (pos < tpl.size()) {
    if (tpl[pos] == '<') {
      // A tag, a comment or the style sheet, copied as they stand.
      size_t end;
      if (tpl.compare(pos, 4, "<!--") == 0) {
        end = tpl.find("-->", pos);
        end = end == std::string_view::npos ? tpl.size() : end + 3;
      } else if (tpl.compare(pos, 6, "<style") == 0) {
        end = tpl.find("</style>", pos);
        end = end == std::string_view::npos ? tpl.size() : end + 8;
      } else {
        end = tpl.find('>', pos);
        end = end == std::string_view::npos ? tpl.size() : end + 1;
      }
      out.append(tpl, pos, end - pos);
      pos = end;
    } else {
      size_t end = tpl.find('<', pos);
      if (end == std::string_view::npos) end = tpl.size();
      out += TranslateNode(tpl.substr(pos, end - pos));
      pos = end;
    }
  }
  return out;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "<br/>";
        break;
      case '\n':
        out += "<br/>";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

/// Length of a well-formed name at the start of s, 0 if none.
size_t NameLength(std::string_view s) {
  if (s.empty() || !IsNameStart(s[0])) return 0;
  size_t n = 1;
  while (n < s.size() && IsNameChar(s[n])) ++n;
  return n;
}

bool IsTrue(const std::optional<ReportValue>& v) {
  if (!v) return false;
  switch (v->kind) {
    case ReportValue::Kind::Bool:
      return v->b;
    case ReportValue::Kind::Int:
      return v->i != 0;
    case ReportValue::Kind::Text:  // a text that says something: more than blanks and line breaks
      return v->text.find_first_not_of(" \t\r\n") != std::string::npos;
  }
  return false;
}

void Expand(std::string_view tpl, const ReportGetValue& get, std::string& out) {
  size_t pos = 0;
  while (pos < tpl.size()) {
    const size_t open = tpl.find_first_of("[<", pos);
    if (open == std::string_view::npos) {
      out.append(tpl.substr(pos));
      return;
    }
    out.append(tpl.substr(pos, open - pos));
    const std::string_view rest = tpl.substr(open);

    if (rest[0] == '[') {
      const size_t n = NameLength(rest.substr(1));
      if (n > 0 && n + 1 < rest.size() && rest[n + 1] == ']') {
        const auto v = get ? get(rest.substr(1, n)) : std::nullopt;
        if (v) out += HtmlEscape(ReportValueText(*v));
        pos = open + n + 2;
      } else {
        out.push_back('[');
        pos = open + 1;
      }
      continue;
    }

    // "<!--if:Name-->" or "<!--ifnot:Name-->"
    bool negate = false;
    size_t head = 0;
    if (rest.starts_with("<!--if:")) {
      head = 7;
    } else if (rest.starts_with("<!--ifnot:")) {
      head = 10;
      negate = true;
    }
    const size_t n = head ? NameLength(rest.substr(head)) : 0;
    if (n > 0 && rest.substr(head + n).starts_with("-->")) {
      const std::string_view name = rest.substr(head, n);
      const std::string endTag = "<!--endif:" + std::string(name) + "-->";
      const size_t bodyStart = head + n + 3;
      const size_t end = rest.find(endTag, bodyStart);
      if (end != std::string_view::npos) {
        const bool show = IsTrue(get ? get(name) : std::nullopt) != negate;
        if (show) Expand(rest.substr(bodyStart, end - bodyStart), get, out);
        pos = open + end + endTag.size();
        continue;
      }
    }
    out.push_back('<');
    pos = open + 1;
  }
}

}  // namespace

std::string ExpandReportTemplate(std::string_view tpl, const ReportGetValue& getValue) {
  std::string out;
  out.reserve(tpl.size() + tpl.size() / 4);
  Expand(tpl, getValue, out);
  return out;
}

}  // namespace korvex
