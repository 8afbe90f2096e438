// The system's web browser control embedded in a form: a small OLE
// container (client site, in-place site and frame) of our own.  Everything
// runs on the form's thread, inside OleInitialize.
#pragma once

#include <windows.h>

#include <string>

struct IOleObject;
struct IWebBrowser2;

namespace zentrik::forms {

class WebBrowserHost {
 public:
  WebBrowserHost() = default;
  ~WebBrowserHost() { Destroy(); }
  WebBrowserHost(const WebBrowserHost&) = delete;
  WebBrowserHost& operator=(const WebBrowserHost&) = delete;

  // Whether the system can display HTML at all: it has a document class to
  // create.  A browser control may exist without one (it then shows nothing).
  static bool SystemHasHtmlEngine();

  // Embeds a browser in `parent`, covering `rect` (client pixels).  Returns
  // the failure's HRESULT; on failure the host stays empty.
  HRESULT Create(HWND parent, const RECT& rect);
  // Closes the control and lets it go; harmless when empty.
  void Destroy();
  bool IsCreated() const { return browser_ != nullptr; }

  // Starts showing the file or address (ANSI text); the failure's HRESULT.
  HRESULT Navigate(const std::string& location);
  // Finds the displayed document's element named `name` and clicks it.
  // False when there is no document, no such element, or the click failed.
  bool ClickElementNamed(const char* name);

 private:
  class Site;
  Site* site_ = nullptr;
  IOleObject* object_ = nullptr;
  IWebBrowser2* browser_ = nullptr;
};

}  // namespace zentrik::forms
