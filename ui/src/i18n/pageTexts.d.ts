// Each page folder's loader of the Simplified texts its page draws (scripts/pageTexts.ts).
declare module "virtual:kovra-page-texts" {
  const loaders: Record<string, () => Promise<{ default: Record<string, string> }>>;
  export default loaders;
}
