// English texts of the economic-event page.
const texts: Record<string, string> = {
  "economic_event_impact.baseline": "No-event periods (baseline)",
  "economic_event_impact.col_after": "After (trades/win/avg)",
  "economic_event_impact.col_before": "Before (trades/win/avg)",
  "economic_event_impact.col_currency": "Currency / impact",
  "economic_event_impact.col_event": "Event",
  "economic_event_impact.detail_title": "Event window details ({{n}})",
  "economic_event_impact.impact_high": "High impact",
  "economic_event_impact.impact_low": "Low",
  "economic_event_impact.impact_medium": "Medium",
  "economic_event_impact.impact_window": "{{label}} event window",
  "economic_event_impact.minutes": "{{n}} min",
  "economic_event_impact.no_overlap": "No event windows overlap with trades",
  "economic_event_impact.no_sample": "No sample",
  "economic_event_impact.none": "None",
  "economic_event_impact.note":
    'Economic events come from "Data → Economic calendar". Add high-impact events such as NFP / CPI / Fed / ECB / BOE. Statistics only include events overlapping trade open times.',
  "economic_event_impact.sub_hint": "{{n}} trades, avg {{avg}}",
  "economic_event_impact.window_prefix": "Event ± window:",
};
export default texts;
