// English texts of the economic-event page.
const texts: Record<string, string> = {
  "daily.economicEvent.baseline": "No-event periods (baseline)",
  "daily.economicEvent.col_after": "After (trades/win/avg)",
  "daily.economicEvent.col_before": "Before (trades/win/avg)",
  "daily.economicEvent.col_currency": "Currency / impact",
  "daily.economicEvent.col_event": "Event",
  "daily.economicEvent.detail_title": "Event window details ({{n}})",
  "daily.economicEvent.impact_high": "High impact",
  "daily.economicEvent.impact_low": "Low",
  "daily.economicEvent.impact_medium": "Medium",
  "daily.economicEvent.impact_window": "{{label}} event window",
  "daily.economicEvent.minutes": "{{n}} min",
  "daily.economicEvent.no_overlap": "No event windows overlap with trades",
  "daily.economicEvent.no_sample": "No sample",
  "daily.economicEvent.none": "None",
  "daily.economicEvent.note":
    'Economic events come from "Data → Economic calendar". Add high-impact events such as NFP / CPI / Fed / ECB / BOE. Statistics only include events overlapping trade open times.',
  "daily.economicEvent.sub_hint": "{{n}} trades, avg {{avg}}",
  "daily.economicEvent.window_prefix": "Event ± window:",
};
export default texts;
