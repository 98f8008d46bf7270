// Window mode: one undecorated GTK window holding a WebKit view of the served page. Every window
// and dialog operation requested by the page runs on the GTK main thread.

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdlib>
#include <future>
#include <thread>

#include "app/identity.hpp"
#include "app/logging.hpp"
#include "platform/known_folders.hpp"
#include "platform/process_launch.hpp"
#include "shell/app_config.hpp"
#include "shell/plugins.hpp"
#include "shell/window_mode.hpp"

namespace kovra::shell {
namespace {

// Runs `f` on the GTK main thread and waits for its value.
template <class F>
auto on_main(F f) -> decltype(f()) {
  using R = decltype(f());
  // On the thread that already runs the main loop the call is made directly. Queuing it and
  // waiting would block the very thread that has to run it.
  if (g_main_context_is_owner(g_main_context_default())) return f();
  struct Job {
    F f;
    std::promise<R> done;
  };
  // The job lives on this stack frame and the main loop gets only a pointer to it. That works
  // because this function does not return before the future has its value.
  Job job{std::move(f), {}};
  auto fut = job.done.get_future();
  g_main_context_invoke(
      nullptr,
      [](gpointer p) -> gboolean {
        auto* j = static_cast<Job*>(p);
        // A promise of void takes no value, so the call and the completion are separate steps in
        // this branch.
        if constexpr (std::is_void_v<R>) {
          j->f();
          j->done.set_value();
        } else {
          j->done.set_value(j->f());
        }
        // The source is removed after one run, since the job it points to is gone once the caller
        // wakes up.
        return G_SOURCE_REMOVE;
      },
      &job);
  return fut.get();
}

std::string text_of(const nlohmann::json& o, const char* key) {
  // Missing keys and values of another type both read as empty text, so callers test for empty
  // instead of catching exceptions.
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void add_filters(GtkFileChooser* chooser, const nlohmann::json& options) {
  auto it = options.find("filters");
  // Without a filter list the chooser shows every file.
  if (it == options.end() || !it->is_array()) return;
  for (const auto& f : *it) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, text_of(f, "name").c_str());
    if (auto ext = f.find("extensions"); ext != f.end() && ext->is_array()) {
      for (const auto& e : *ext) {
        if (!e.is_string()) continue;
        // Extensions come without a dot: "png" becomes the pattern "*.png".
        const std::string pattern = "*." + e.get<std::string>();
        gtk_file_filter_add_pattern(filter, pattern.c_str());
      }
    }
    // The chooser takes over the filter's floating reference, so it is not released here.
    gtk_file_chooser_add_filter(chooser, filter);
  }
}

// Lets request handlers on other threads operate the window: each method hands its work to on_main
// and returns when it is done. The window pointer is borrowed, so the object must not be used
// after the window is destroyed.
class GtkNativeWindow final : public NativeWindow {
 public:
  explicit GtkNativeWindow(GtkWindow* w) : window_(w) {}

  void minimize() override {
    on_main([this] { gtk_window_iconify(window_); });
  }
  void toggle_maximize() override {
    // Reading the state and changing it happen in one job, so no other window operation can slip
    // in between.
    on_main([this] {
      if (gtk_window_is_maximized(window_))
        gtk_window_unmaximize(window_);
      else
        gtk_window_maximize(window_);
    });
  }
  void maximize() override {
    on_main([this] { gtk_window_maximize(window_); });
  }
  void unmaximize() override {
    on_main([this] { gtk_window_unmaximize(window_); });
  }
  void close() override {
    // This asks for a close in the same way as the window manager does. The resulting destroy
    // signal ends the main loop in run_window.
    on_main([this] { gtk_window_close(window_); });
  }
  bool is_maximized() override {
    // The comparison turns GTK's integer gboolean into a real bool, which also becomes the return
    // type of on_main.
    return on_main([this] { return gtk_window_is_maximized(window_) != FALSE; });
  }
  void start_dragging() override {
    on_main([this] {
      // The request comes from the page and carries no GDK event, so the pointer is looked up
      // through the display's default seat. Without a seat or pointer there is nothing to drag
      // with and the call does nothing.
      GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
      GdkSeat* seat = gdk_display_get_default_seat(display);
      GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
      if (pointer == nullptr) return;
      gint x = 0, y = 0;
      gdk_device_get_position(pointer, nullptr, &x, &y);
      // The position is in root window coordinates, as the move needs, and 1 is the primary mouse
      // button. With no event at hand, the current time stands in for its timestamp.
      gtk_window_begin_move_drag(window_, 1, x, y, GDK_CURRENT_TIME);
    });
  }
  void focus_and_restore() override {
    on_main([this] {
      // A hidden window stays hidden; presenting it would show it.
      if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return;
      // A minimized window is restored first, then raised and given the focus.
      gtk_window_deiconify(window_);
      gtk_window_present(window_);
    });
  }

  // The answer is null when the user cancels, one path as a string for a single choice, and an
  // array of paths when "multiple" is set, even if just one was picked.
  nlohmann::json open_dialog(const nlohmann::json& args) override {
    const nlohmann::json options = args.value("options", nlohmann::json::object());
    return on_main([&]() -> nlohmann::json {
      const bool directory = options.value("directory", false);
      const bool multiple = options.value("multiple", false);
      GtkFileChooserNative* chooser = gtk_file_chooser_native_new(
          text_of(options, "title").c_str(), window_,
          directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN, nullptr,
          nullptr);
      gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(chooser), multiple);
      add_filters(GTK_FILE_CHOOSER(chooser), options);
      nlohmann::json out = nullptr;
      // The dialog runs a nested main loop: this call waits for the user while the page keeps
      // drawing and jobs from on_main still run. Anything except accepting leaves the answer null.
      if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        // Both the list and the names in it belong to the caller. Each name is copied into the
        // JSON array before it is freed, and the list cells are freed after the loop.
        GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(chooser));
        nlohmann::json paths = nlohmann::json::array();
        for (GSList* f = files; f != nullptr; f = f->next) {
          paths.push_back(static_cast<const char*>(f->data));
          g_free(f->data);
        }
        g_slist_free(files);
        if (multiple)
          out = paths;
        else if (!paths.empty())
          out = paths[0];
      }
      g_object_unref(chooser);
      return out;
    });
  }

  nlohmann::json save_dialog(const nlohmann::json& args) override {
    const nlohmann::json options = args.value("options", nlohmann::json::object());
    return on_main([&]() -> nlohmann::json {
      GtkFileChooserNative* chooser =
          gtk_file_chooser_native_new(text_of(options, "title").c_str(), window_,
                                      GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr);
      // The chooser itself asks before an existing file is chosen, so the page receives a path the
      // user has confirmed.
      gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(chooser), TRUE);
      // This fills in the suggested file name; an empty or missing value leaves the field alone.
      if (const std::string name = text_of(options, "defaultPath"); !name.empty())
        gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(chooser), name.c_str());
      add_filters(GTK_FILE_CHOOSER(chooser), options);
      nlohmann::json out = nullptr;
      if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        // The name is null when the choice has no local path, and the answer then stays null as if
        // cancelled. The returned string is ours to free.
        if (gchar* f = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
          out = std::string(f);
          g_free(f);
        }
      }
      g_object_unref(chooser);
      return out;
    });
  }

  nlohmann::json message_dialog(const nlohmann::json& args) override {
    return on_main([&]() -> nlohmann::json {
      const std::string kind = text_of(args, "kind");
      // An unknown or missing kind is shown as plain information.
      const GtkMessageType type = kind == "error"     ? GTK_MESSAGE_ERROR
                                  : kind == "warning" ? GTK_MESSAGE_WARNING
                                                      : GTK_MESSAGE_INFO;
      // The message is passed as an argument of "%s", so a percent sign in it is shown as text and
      // not read as a format. The dialog starts without buttons because its single one gets a
      // custom label below.
      GtkWidget* d = gtk_message_dialog_new(window_, GTK_DIALOG_MODAL, type, GTK_BUTTONS_NONE, "%s",
                                            text_of(args, "message").c_str());
      if (const std::string title = text_of(args, "title"); !title.empty())
        gtk_window_set_title(GTK_WINDOW(d), title.c_str());
      std::string ok = text_of(args, "okButtonLabel");
      if (ok.empty()) ok = "Ok";
      gtk_dialog_add_button(GTK_DIALOG(d), ok.c_str(), GTK_RESPONSE_OK);
      gtk_dialog_run(GTK_DIALOG(d));
      gtk_widget_destroy(d);
      // The button's label doubles as the answer: with no label given, the page receives "Ok".
      return ok;
    });
  }

 private:
  GtkWindow* window_;
};

// A page link meant for a new window opens with the system handler when its target is one the
// open command accepts; the view itself never opens a second window.
// The view stays on the application's own origin: a file dropped onto the window or a link to
// elsewhere does not replace the page.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer user_data) {
  // Returning FALSE leaves other decisions, such as those about responses, to WebKit's default
  // handling.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
    return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    const std::string& origin = *static_cast<const std::string*>(user_data);
    const std::string_view target = uri != nullptr ? uri : "";
    // The slash is part of the comparison because a bare prefix would be too wide: an origin
    // ending in port 80 is also a prefix of one ending in port 8080. A missing address counts as
    // empty text and does not match.
    if (target == origin || target.substr(0, origin.size() + 1) == origin + "/") return FALSE;
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  // A failed start leaves nothing to report to: the page asked for no answer.
  if (uri != nullptr && is_openable_target(uri))
    static_cast<void>(platform::launch_detached("xdg-open", {uri}));
  // Returning TRUE tells WebKit the decision is made here, so it has to be settled before that,
  // whether or not the target was opened.
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A WebDriver session drives the one view the window already holds; it never gets another.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  // The session is told the product name for the driver. It keeps its own reference to the info
  // object, so ours is released right after.
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(kProductName).c_str());
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // WebKit asks for a view through this signal and gets the existing one, passed along as user
  // data.
  g_signal_connect(session, "create-web-view",
                   G_CALLBACK(+[](WebKitAutomationSession*, gpointer v) -> WebKitWebView* {
                     return WEBKIT_WEB_VIEW(v);
                   }),
                   view);
}

// Automation only where it was asked for and the driver that started us listens for it.
bool automation_wanted(const WindowOptions& options) {
  const char* server = std::getenv("WEBKIT_INSPECTOR_SERVER");
  // The option alone is not enough: the variable must also be set and not empty. Otherwise the
  // window starts normally and run_window logs a warning.
  return options.automation && server != nullptr && *server != '\0';
}

}  // namespace

int run_window(ShellApp& app, const std::function<Result<void>()>& setup,
               const WindowOptions& options) {
  // This check comes before the server thread starts, so the early return has nothing to stop or
  // join.
  if (!gtk_init_check(nullptr, nullptr)) {
    log_target(kLogMain)->error("[KOVRA] fatal error: the display cannot be opened");
    return 1;
  }
  // GTK keeps the calling thread, so the server runs on its own. Every path from here on must
  // reach the join at the end, since destroying a joinable thread terminates the process.
  std::thread server([&app] { app.run(); });
  // GTK and WebKit unblock signals on the threads they own, so the watcher thread of the start
  // may not be the one a signal reaches: the main loop takes them too and ends the app cleanly.
  for (const int sig : {SIGINT, SIGTERM}) {
    g_unix_signal_add(
        sig,
        +[](gpointer a) -> gboolean {
          // The exit runs as an ordinary main loop callback, not inside a signal handler, so it
          // may lock and allocate. The source stays installed for further signals.
          static_cast<ShellApp*>(a)->request_exit(0);
          return G_SOURCE_CONTINUE;
        },
        &app);
  }

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), std::string(kProductName).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), kWindowWidth, kWindowHeight);
  GdkGeometry hints{};
  hints.min_width = kWindowMinWidth;
  hints.min_height = kWindowMinHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  // No system title bar (the page draws its own), but client-side borders: the drop shadow and
  // the resize edges stay.
  gtk_window_set_titlebar(GTK_WINDOW(window), gtk_fixed_new());
  // The icon is optional: data that cannot be decoded leaves the window without one and does not
  // stop the start.
  if (const auto& icon = app.window_icon(); !icon.empty()) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(icon.data()), icon.size(),
                                nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      // The image is complete only after the loader was closed. It belongs to the loader, and the
      // window takes its own reference before the loader is released.
      if (GdkPixbuf* pix = gdk_pixbuf_loader_get_pixbuf(loader))
        gtk_window_set_icon(GTK_WINDOW(window), pix);
    }
    g_object_unref(loader);
  }

  // Local storage must survive restarts: a persistent data folder of our own.
  const auto data = platform::kovra_data_dir();
  const std::string base = data ? (*data / "webview").string() : std::string();
  WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
      "base-data-directory", base.c_str(), "base-cache-directory", base.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  const bool automation = automation_wanted(options);
  if (options.automation && !automation)
    log_target(kLogMain)->warn("[KOVRA] --automation ignored: no WebDriver started this process");
  webkit_web_context_set_automation_allowed(context, automation);
  // The context and the automation flag can be set only while the view is being constructed, hence
  // the generic constructor with properties.
  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "is-controlled-by-automation", automation, nullptr));
  if (automation) {
    g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), view);
    // The session's end closes the view; that ends the app like the close button.
    g_signal_connect(
        view, "close",
        G_CALLBACK(+[](WebKitWebView*, gpointer w) { gtk_window_close(GTK_WINDOW(w)); }), window);
  }
  // Channels from 0 to 255 are scaled to GDK's range of 0 to 1; 51 becomes 0.2. The view shows
  // this color until the page paints.
  GdkRGBA background{kWindowBackgroundRgba[0] / 255.0, kWindowBackgroundRgba[1] / 255.0,
                     kWindowBackgroundRgba[2] / 255.0, 1.0};
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);
  // The signal handler receives the address of this local string, so it has to stay in scope for
  // as long as the main loop can ask about navigation.
  std::string origin = "http://127.0.0.1:" + std::to_string(app.port());
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), &origin);
  gtk_container_add(GTK_CONTAINER(window), view);

  // The app gets a pointer to this local object. It is withdrawn below, before the function
  // returns.
  GtkNativeWindow native(GTK_WINDOW(window));
  app.set_window(&native);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }),
                   nullptr);
  // g_idle_add may be called from any thread, so an exit requested elsewhere still ends the loop
  // from within the main thread.
  app.on_exit([] {
    g_idle_add(
        +[](gpointer) -> gboolean {
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        nullptr);
  });

  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), app.entry_url().c_str());
  gtk_widget_show_all(window);

  int code = 0;
  // Setup runs with the window already registered but before the main loop. If it fails, the loop
  // is not entered and the code falls through to the common cleanup with exit code 1.
  if (auto r = setup(); !r) {
    log_target(kLogMain)->error("[KOVRA] fatal error: {}", app_error_display(r.error()));
    code = 1;
  } else {
    gtk_main();
    code = app.exit_code();
  }
  // The window is withdrawn first, so that the app no longer holds the pointer while it winds
  // down.
  app.set_window(nullptr);
  // When the user closed the window, only the main loop has ended and the server is still running.
  // The exit request has to come before the join, which waits for app.run to return.
  app.request_exit(code);
  server.join();
  g_object_unref(context);
  g_object_unref(manager);
  return code;
}

}  // namespace kovra::shell
