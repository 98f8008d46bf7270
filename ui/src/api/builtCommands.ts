// Which of the client's commands the back end answers in this build. Background work (warm-ups,
// start-up refreshes) asks here first: a command marked not built would only come back "not
// found" and leave an error in the console.
import unbuilt from "virtual:kovra-unbuilt-commands";
import { commandTable, type CommandApi } from "./generated/commands";

const notBuilt: ReadonlySet<string> = new Set(unbuilt);

const commandOf = new Map<string, string>();
for (const e of commandTable) {
  commandOf.set(e.method, e.command);
  for (const alias of e.aliases ?? []) commandOf.set(alias, e.command);
}

export const isBuiltCommand = (command: string): boolean => !notBuilt.has(command);

/** Whether the command a client method sends is answered by this build's back end. */
export function isBuiltMethod(method: keyof CommandApi): boolean {
  const command = commandOf.get(method);
  return command !== undefined && isBuiltCommand(command);
}
