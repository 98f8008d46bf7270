// Written at build time from the command manifests (build-plugins/commandStatus.ts).
declare module "virtual:kovra-unbuilt-commands" {
  const names: readonly string[];
  export default names;
}
