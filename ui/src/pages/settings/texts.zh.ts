// Simplified Chinese texts of the settings page's web-account card and sign-in dialog.
const texts: Record<string, string> = {
  "settings.account.device": "当前设备：",
  "settings.account.free_hint": "免费功能无需登录即可使用",
  "settings.account.intro":
    "软件打开即可使用。本地分析、EA 测评库浏览、视频跳转和自动更新不依赖登录状态；登录网站账号只用于后续收藏、历史记录、订阅更新、云端设置和评论反馈。",
  "settings.account.logged_in": "已登录",
  "settings.account.login": "登录网站账号",
  "settings.account.login_action": "登录",
  "settings.account.logout": "退出登录",
  "settings.account.modal_desc":
    "软件免费功能无需登录；登录用于收藏、历史记录、订阅更新与云端设置。",
  "settings.account.modal_title": "登录网站账号",
  "settings.account.not_logged_in": "未登录",
  "settings.account.optional": "可选登录",
  "settings.account.password_label": "网站密码",
  "settings.account.password_placeholder": "请输入网站密码",
  "settings.account.status": "账号状态：",
  "settings.account.status_connected": "网站账号已连接",
  "settings.account.status_local_only": "未登录，不影响本地使用",
  "settings.account.subtitle_default": "登录后可用于同步、社区和测评更新订阅",
  "settings.account.sync": "同步网站账号",
  "settings.account.title": "网站账号",
  "settings.account.toast_logged_in": "网站账号已登录",
  "settings.account.toast_logged_out": "已退出网站账号",
  "settings.account.toast_login_failed": "网站账号登录失败：",
  "settings.account.toast_logout_failed": "退出登录失败：",
  "settings.account.toast_need_credentials": "请输入网站账号和密码",
  "settings.account.toast_sync_failed": "登录状态刷新失败：",
  "settings.account.toast_sync_none": "未登录网站账号，软件核心功能仍可直接使用",
  "settings.account.toast_synced": "网站账号状态已同步",
  "settings.account.username_label": "网站账号 / 邮箱",
  "settings.account.username_placeholder": "请输入网站账号或邮箱",
};

export default texts;
