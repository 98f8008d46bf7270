// The maker's web account and platform AI, as routes of the fake service: sign-in with one
// password, token renewal, the daily AI quota (status, reserve, refund) and the AI chat. Tokens
// are issued fresh and only those still valid are accepted; every issued secret is recorded so
// a test can look for it where it must not be.
const API = "/wp-json/vesko-toolbox/v1";

export function accountRoutes({
  password = "e2e-pass-Hq7Ld2",
  limit = 20,
} = {}) {
  const state = {
    password,
    limit,
    used: 0,
    issued: [],
    valid: new Set(),
    requests: [],
  };
  let serial = 0;
  const issue = (kind) => {
    const token = `${kind}-${++serial}-Ux4Wn8Rb2Kc6`;
    state.issued.push(token);
    if (kind === "access") state.valid.add(token);
    return token;
  };
  const send = (res, status, body) => {
    res.writeHead(status, { "Content-Type": "application/json" });
    res.end(JSON.stringify(body));
  };
  const quota = () => ({
    tier: "pro",
    label: "专业版",
    limit: state.limit,
    used: state.used,
    remaining: Math.max(0, state.limit - state.used),
    resetAt: "2026-12-18 00:00",
    authenticated: true,
    source: "server",
  });
  // A request without a token is the device's own (signed out); one with a token needs a live one.
  const signedIn = (req) =>
    !req.headers.authorization ||
    state.valid.has((req.headers.authorization ?? "").replace(/^Bearer /, ""));
  const parse = (text) => {
    try {
      return JSON.parse(text);
    } catch {
      return {};
    }
  };
  const guarded = (handler) => (req, text, res) => {
    state.requests.push({
      path: req.url,
      authorization: req.headers.authorization ?? "",
      body: text,
    });
    if (!signedIn(req))
      return send(res, 401, {
        code: "AUTH.TOKEN_EXPIRED",
        message: "Token expired",
      });
    return handler(parse(text), res);
  };
  const routes = {
    [`${API}/sso/login`]: (req, text, res) => {
      const body = parse(text);
      state.requests.push({ path: req.url, body: text });
      if (body.password !== state.password)
        return send(res, 401, {
          code: "AUTH.WRONG_PASSWORD",
          message: "wrong password",
        });
      return send(res, 200, {
        data: {
          jwt: issue("access"),
          refreshToken: issue("refresh"),
          expiresIn: 3600,
          user: {
            id: 42,
            username: body.username,
            email: "trader@example.com",
            nickname: "小明",
          },
        },
      });
    },
    [`${API}/sso/refresh`]: (req, text, res) => {
      state.requests.push({ path: req.url, body: text });
      return send(res, 200, {
        data: {
          jwt: issue("access"),
          refreshToken: issue("refresh"),
          expiresIn: 3600,
        },
      });
    },
    [`${API}/kovra/ai-quota/status`]: guarded((_, res) =>
      send(res, 200, { ok: true, quota: quota() }),
    ),
    [`${API}/kovra/ai-quota/reserve`]: guarded((_, res) => {
      if (state.used >= state.limit)
        return send(res, 429, {
          ok: false,
          code: "AI_QUOTA.EXCEEDED",
          quota: quota(),
        });
      state.used += 1;
      return send(res, 200, {
        ok: true,
        reservationId: `res-${++serial}`,
        quota: quota(),
      });
    }),
    [`${API}/kovra/ai-quota/refund`]: guarded((_, res) => {
      state.used = Math.max(0, state.used - 1);
      return send(res, 200, { ok: true, quota: quota() });
    }),
    [`${API}/kovra/ai/chat`]: guarded((body, res) =>
      body.reservationId
        ? send(res, 200, {
            ok: true,
            analysis:
              "## 结论\n近期回撤主要来自逆势加仓。\n\n## 建议\n减少单日最大亏损。",
            answer: "主要来自最近 30 笔中的连续亏损。",
          })
        : send(res, 400, {
            ok: false,
            code: "AI_QUOTA.TICKET_REQUIRED",
            message: "no ticket",
          }),
    ),
  };
  return { routes, state };
}
