// The benchmark page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "benchmark",
  place: {
    section: "portfolio",
    sub: "benchmark",
    labelKey: "analysis_nav.sub_benchmark",
    hintKey: "analysis_nav.sub_benchmark_hint",
  },
  load: namedView(() => import("./BenchmarkPage"), "BenchmarkPage"),
  warmup: { packs: [] },
};
