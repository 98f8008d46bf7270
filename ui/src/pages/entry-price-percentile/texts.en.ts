// English texts of the entry-position page.
const texts: Record<string, string> = {
  "daily.entryPercentile.avg": "Avg {{v}}",
  "daily.entryPercentile.long_chase": "Long chasing-high ratio",
  "daily.entryPercentile.long_chase_hint": "Share of long entries in the day's top 80% price range",
  "daily.entryPercentile.no_sample": "No sample",
  "daily.entryPercentile.note":
    "Using the open/close price range of all same-symbol, same-day trades as reference, each entry price is placed into one of 5 buckets. Bottom = the day's lowest range, top = the day's highest range.",
  "daily.entryPercentile.short_chase": "Short chasing-low ratio",
  "daily.entryPercentile.short_chase_hint":
    "Share of short entries in the day's bottom 20% price range",
  "daily.entryPercentile.title": "Entry price percentile × performance",
  "daily.entryPercentile.winrate": "Win rate {{v}}",
};
export default texts;
