// The settings page: its place, its chunk and what is fetched ahead of it.
import { namedView, type PageDeclaration } from "../../routing/pageDeclaration";

export const page: PageDeclaration = {
  id: "settings",
  place: { path: "settings" },
  load: namedView(() => import("./SettingsPage"), "SettingsPage"),
};
