// Libraries that add <style> elements at run time get the page's style nonce, so the
// security policy lets them through. The nonce comes from the boot style the server stamped.

function pageNonce(): string {
  const el = document.querySelector<HTMLStyleElement | HTMLScriptElement>(
    "style[nonce], script[nonce], meta[property='csp-nonce']",
  );
  if (!el) return "";
  if (el instanceof HTMLMetaElement) return el.content || el.nonce || "";
  return el.nonce || el.getAttribute("nonce") || "";
}

export function installStyleNonce(): void {
  const nonce = pageNonce();
  if (!nonce) return;
  const stamp = (node: Node) => {
    if ((node instanceof HTMLStyleElement || node instanceof HTMLLinkElement) && !node.nonce)
      node.nonce = nonce;
  };
  const append = Node.prototype.appendChild;
  const insert = Node.prototype.insertBefore;
  Node.prototype.appendChild = function <T extends Node>(this: Node, node: T): T {
    stamp(node);
    return append.call(this, node) as T;
  };
  Node.prototype.insertBefore = function <T extends Node>(
    this: Node,
    node: T,
    ref: Node | null,
  ): T {
    stamp(node);
    return insert.call(this, node, ref) as T;
  };
}
