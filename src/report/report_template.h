#pragma once
// Report templates: HTML that the window side lays out, with placeholders the calculation answers.
//
//   [Name]                           the variable's value, HTML-escaped; unknown names give ""
//   <!--if:Name--> ... <!--endif:Name-->     shown only when the boolean variable is true (a
//                                            number: not 0; a text: not only blanks)
//   <!--ifnot:Name--> ... <!--endif:Name-->  shown only when it is false or unknown
//
// A "[" that does not open a well-formed name followed by "]" is left as it stands, so ordinary
// brackets in the text need no escaping.

#include <string>
#include <string_view>

#include "data/report_value.h"

namespace korvex {

std::string HtmlEscape(std::string_view text);

/// The template with every text between its tags passed through the interface dictionary, so a
/// dictionary translates the sheets as it does the windows. A text is looked up with its spaces
/// and line breaks run together into single spaces and without those at its ends, placeholders
/// and entities as they stand ("Модуль, мм", "Рекомендуется [Advice]"); the style sheet and the
/// comments are left alone. Without a dictionary the template comes back unchanged.
std::string TranslateTemplateTexts(std::string_view tpl);

/// Expands the template; the calculation is asked once per occurrence of a variable.
std::string ExpandReportTemplate(std::string_view tpl, const ReportGetValue& getValue);

}  // namespace korvex
