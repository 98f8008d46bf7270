// What the back end answers for the web account: every sign-in, renewal, sign-out and state read
// answers the same view of who is signed in on this device. It never holds a token.

export type AuthUser = {
  id: string;
  username: string;
  email: string;
  nickname: string;
  avatarUrl: string;
  roles: string[];
};

/** A repair of the data protection, told once in the next view ("PROTECT.KEY_REPLACED"). */
export type AuthNotice = { code: string; detail: string };

export type AuthStateReply = {
  authenticated: boolean;
  /** The last signed-in user, kept after the session ends. */
  user: AuthUser | null;
  expiresAt: string | null;
  deviceId: string;
  /** What happened, for the page to say (signed out, a renewal that failed). */
  message: string | null;
  notices: AuthNotice[];
};
