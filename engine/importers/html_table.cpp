// Table rows of an HTML report in document order, as the exporters lay them out.
#include "html_table.hpp"

#include <gumbo.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "import_errors.hpp"
#include "parse_bounds.hpp"
#include "report_values.hpp"

namespace kovra::engine::importers {
namespace {

constexpr std::size_t kMaxNesting = 4000;

struct OutputDeleter {
  void operator()(GumboOutput* out) const { gumbo_destroy_output(&kGumboDefaultOptions, out); }
};

// A cheap upper bound of element nesting: opening tags of elements that need an end tag, minus
// end tags. Table cells, rows and paragraphs close themselves and are not counted.
std::size_t rough_nesting(std::string_view html) {
  static constexpr std::string_view kSkip[] = {"br",     "img",  "meta", "link", "input", "hr",
                                               "col",    "td",   "th",   "tr",   "p",     "li",
                                               "option", "area", "base", "wbr",  "param", "source"};
  std::size_t depth = 0, max_depth = 0;
  for (std::size_t i = html.find('<'); i != std::string_view::npos; i = html.find('<', i + 1)) {
    std::size_t j = i + 1;
    const bool closing = j < html.size() && html[j] == '/';
    if (closing) ++j;
    std::size_t k = j;
    while (k < html.size() && std::isalnum(static_cast<unsigned char>(html[k]))) ++k;
    if (k == j) continue;
    const std::string name = ascii_lower(html.substr(j, k - j));
    if (std::find(std::begin(kSkip), std::end(kSkip), name) != std::end(kSkip)) continue;
    if (closing) {
      if (depth > 0) --depth;
    } else {
      max_depth = std::max(max_depth, ++depth);
    }
  }
  return max_depth;
}

const char* attr(const GumboElement& el, const char* name) {
  const GumboAttribute* a = gumbo_get_attribute(&el.attributes, name);
  return a ? a->value : "";
}

// Appends the visible text under `node` (iteratively: hostile files nest deeply), each byte
// taken from the budget first: a table cell holds the text of the tables inside it, so text
// nested many tables deep would otherwise be copied once for every table around it. False once
// the budget is spent.
bool collect_text(const GumboNode* node, std::string& out, ParseBudget& budget) {
  std::vector<const GumboNode*> stack{node};
  while (!stack.empty()) {
    const GumboNode* n = stack.back();
    stack.pop_back();
    if (n->type == GUMBO_NODE_TEXT || n->type == GUMBO_NODE_WHITESPACE ||
        n->type == GUMBO_NODE_CDATA) {
      const std::string_view text = n->v.text.text;
      if (!budget.take_text(text.size())) return false;
      out += text;
    } else if (n->type == GUMBO_NODE_ELEMENT) {
      const GumboTag tag = n->v.element.tag;
      if (tag == GUMBO_TAG_BR) out += ' ';
      if (tag == GUMBO_TAG_SCRIPT || tag == GUMBO_TAG_STYLE) continue;
      const GumboVector& kids = n->v.element.children;
      for (unsigned i = kids.length; i-- > 0;)
        stack.push_back(static_cast<const GumboNode*>(kids.data[i]));
    }
  }
  return true;
}

std::string clean(std::string s) {
  // Collapse runs of white space (including no-break spaces inside numbers stay as they are
  // for the number reader) and trim.
  std::string out;
  out.reserve(s.size());
  bool space = false;
  for (char c : s) {
    if (c == '\n' || c == '\r' || c == '\t' || c == ' ') {
      space = true;
      continue;
    }
    if (space && !out.empty()) out += ' ';
    space = false;
    out += c;
  }
  return std::string(trim(out));
}

}  // namespace

std::string row_text(const HtmlRow& row) {
  std::string out;
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    if (i) out += " | ";
    out += row.cells[i].text;
  }
  return out;
}

Expected<HtmlDocument, ImportError> read_html_tables(std::string_view utf8) {
  if (rough_nesting(utf8) > kMaxNesting) return malformed_report_error("HTML");
  std::unique_ptr<GumboOutput, OutputDeleter> out(
      gumbo_parse_with_options(&kGumboDefaultOptions, utf8.data(), utf8.size()));
  if (!out) return malformed_report_error("HTML");

  HtmlDocument doc;
  ParseBudget budget(utf8.size());
  std::size_t table_count = 0;
  // (node, innermost table ordinal, inside a table)
  struct Item {
    const GumboNode* node;
    std::size_t table;
    bool in_table;
  };
  std::vector<Item> stack{{out->root, 0, false}};
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    const GumboNode* n = item.node;
    if (n->type != GUMBO_NODE_ELEMENT) continue;
    const GumboElement& el = n->v.element;
    std::size_t table = item.table;
    bool in_table = item.in_table;
    if (el.tag == GUMBO_TAG_TITLE) {
      std::string t;
      if (!collect_text(n, t, budget)) return too_large_error("HTML: 文本");
      doc.title = clean(std::move(t));
      continue;
    }
    if (el.tag == GUMBO_TAG_TABLE) {
      table = ++table_count;
      in_table = true;
    }
    if (el.tag == GUMBO_TAG_TR) {
      HtmlRow row;
      row.table = table;
      for (unsigned i = 0; i < el.children.length; ++i) {
        const auto* c = static_cast<const GumboNode*>(el.children.data[i]);
        if (c->type != GUMBO_NODE_ELEMENT) continue;
        if (c->v.element.tag != GUMBO_TAG_TD && c->v.element.tag != GUMBO_TAG_TH) continue;
        HtmlCell cell;
        std::string t;
        if (!collect_text(c, t, budget)) return too_large_error("HTML: 文本");
        cell.text = clean(std::move(t));
        cell.title = clean(attr(c->v.element, "title"));
        cell.cls = attr(c->v.element, "class");
        if (!budget.take_text(cell.title.size() + cell.cls.size()))
          return too_large_error("HTML: 文本");
        const long span = std::strtol(attr(c->v.element, "colspan"), nullptr, 10);
        cell.colspan = span >= 1 && span <= 1000 ? static_cast<std::size_t>(span) : 1;
        row.cells.push_back(std::move(cell));
      }
      doc.rows.push_back(std::move(row));
      // Nested tables inside cells are walked too.
      for (unsigned i = el.children.length; i-- > 0;) {
        const auto* c = static_cast<const GumboNode*>(el.children.data[i]);
        if (c->type != GUMBO_NODE_ELEMENT) continue;
        const GumboVector& kids = c->v.element.children;
        for (unsigned k = kids.length; k-- > 0;)
          stack.push_back({static_cast<const GumboNode*>(kids.data[k]), table, in_table});
      }
      continue;
    }
    bool flat = el.tag == GUMBO_TAG_B;
    if (el.tag == GUMBO_TAG_DIV) {
      flat = true;  // only a div of text and bold runs, never the page-wide wrapper
      for (unsigned i = 0; i < el.children.length && flat; ++i) {
        const auto* c = static_cast<const GumboNode*>(el.children.data[i]);
        flat = c->type != GUMBO_NODE_ELEMENT || c->v.element.tag == GUMBO_TAG_B;
      }
    }
    if (!in_table && flat) {
      std::string t;
      if (!collect_text(n, t, budget)) return too_large_error("HTML: 文本");
      if (std::string c = clean(std::move(t)); !c.empty() && c.size() < 512)
        doc.bold_texts.push_back(std::move(c));
    }
    for (unsigned i = el.children.length; i-- > 0;)
      stack.push_back({static_cast<const GumboNode*>(el.children.data[i]), table, in_table});
  }
  return doc;
}

}  // namespace kovra::engine::importers
