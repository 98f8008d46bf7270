declare module "opencc-js/core" {
  export function ConverterFactory(...dictGroups: unknown[]): (s: string) => string;
}
declare module "opencc-js/dict/*" {
  const dict: string;
  export default dict;
}
