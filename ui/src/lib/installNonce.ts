import { installStyleNonce } from "./cspNonce";

installStyleNonce();
