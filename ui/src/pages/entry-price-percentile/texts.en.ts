// English texts of the entry-position page.
const texts: Record<string, string> = {
  "entry_price_percentile.avg": "Avg {{v}}",
  "entry_price_percentile.long_chase": "Long chasing-high ratio",
  "entry_price_percentile.long_chase_hint":
    "Share of long entries in the day's top 80% price range",
  "entry_price_percentile.no_sample": "No sample",
  "entry_price_percentile.note":
    "Using the open/close price range of all same-symbol, same-day trades as reference, each entry price is placed into one of 5 buckets. Bottom = the day's lowest range, top = the day's highest range.",
  "entry_price_percentile.short_chase": "Short chasing-low ratio",
  "entry_price_percentile.short_chase_hint":
    "Share of short entries in the day's bottom 20% price range",
  "entry_price_percentile.title": "Entry price percentile × performance",
  "entry_price_percentile.winrate": "Win rate {{v}}",
};
export default texts;
