// Backups: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "backup",
  place: { suite: "export", tab: "backup" },
  load: namedView(() => import("./BackupPage"), "BackupPage"),
  warmup: { data: "/backup" },
};
