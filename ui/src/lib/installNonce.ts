// Installs the style nonce before any other module adds a style, so the page's content policy
// admits them.
import { installStyleNonce } from "./cspNonce";

installStyleNonce();
