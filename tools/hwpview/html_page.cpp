#include "html_page.h"

#include "tables/hwp_format.h"

namespace hwpview {

namespace {

namespace hwp = tables::hwp;

// DejaVu Sans Mono has the ASCII and box-drawing characters at one column;
// Hangul comes from whatever font the browser falls back to and is set in a
// box of exactly two columns (the <b> elements).
constexpr std::string_view kStyle =
    "body{background:#d8d8d8;margin:0;padding:24px}"
    ".page{display:inline-block;background:#fff;box-shadow:0 1px 4px #888;box-sizing:border-box}"
    ".doc{font-family:\"DejaVu Sans Mono\",monospace;font-size:15px;line-height:1.17}"
    ".doc b{font-weight:normal;display:inline-block;width:2ch;text-align:center}"
    ".doc p{margin:0;white-space:pre}";

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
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
      default:
        out += c;
    }
  }
}

// The paragraph's own settings as a style attribute ("" when it has none):
// margins and indent in columns, the alignment within the right end, the
// extra spacing in tenths of a line.
std::string ParagraphStyle(const Paragraph& p) {
  std::string style;
  if (p.left_margin) style += "margin-left:" + std::to_string(p.left_margin) + "ch;";
  if (p.indent) style += "text-indent:" + std::to_string(p.indent) + "ch;";
  if (p.spacing) style += "margin-bottom:" + std::to_string(p.spacing * 0.117) + "em;";
  if (p.alignment == hwp::kAlignRight || p.alignment == hwp::kAlignCentre) {
    style += "width:" + std::to_string(p.right_end + 1) + "ch;text-align:";
    style += p.alignment == hwp::kAlignRight ? "right;" : "center;";
  }
  return style.empty() ? style : " style=\"" + style + "\"";
}

}  // namespace

std::string HtmlPage(const Document& document, std::string_view title) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"ko\"><head><meta charset=\"utf-8\"><title>";
  AppendEscaped(out, title);
  out += "</title><style>";
  out += kStyle;
  out += "</style></head>\n<body><div class=\"page\" style=\"";
  // The sheet: at least the paper's width, with its top and left margins.
  if (document.paper_width) out += "min-width:" + std::to_string(document.paper_width / 10) + "mm;";
  out += "padding:" + std::to_string(document.top_margin) + "mm " +
         std::to_string(document.left_margin) + "mm " + std::to_string(document.bottom_margin) +
         "mm " + std::to_string(document.left_margin) + "mm\"><div class=\"doc\">\n";
  for (const Paragraph& paragraph : document.paragraphs) {
    out += "<p";
    out += ParagraphStyle(paragraph);
    out += '>';
    for (std::uint16_t code : paragraph.codes) {
      const std::string text = CodeText(code);
      if (CodeColumns(code) == 2) {
        out += "<b>";
        AppendEscaped(out, text);
        out += "</b>";
      } else {
        AppendEscaped(out, text);
      }
    }
    if (paragraph.codes.empty()) out += ' ';
    out += "</p>\n";
  }
  out += "</div></div></body></html>\n";
  return out;
}

}  // namespace hwpview
