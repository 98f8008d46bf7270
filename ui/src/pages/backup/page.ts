// Backups: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "backup",
  place: {
    suite: "export",
    tab: "backup",
    order: 3,
    labelKey: "suites.backup_label",
    hintKey: "suites.backup_hint",
  },
  load: namedView(() => import("./BackupPage"), "BackupPage"),
  warmup: { data: "/backup" },
};
