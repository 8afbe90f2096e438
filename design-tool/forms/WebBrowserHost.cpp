#include "WebBrowserHost.h"

#include <exdisp.h>
#include <mshtml.h>
#include <ole2.h>

#include <vector>

namespace zentrik::forms {

namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The HTML document class; MinGW's uuid library lacks it.
constexpr CLSID kHtmlDocumentClass = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

template <typename T>
void Release(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

// The container side the control talks to: where it lives (client site),
// the window and rectangle it may occupy (in-place site), and a frame that
// offers no menus, tool bars or status line.
class WebBrowserHost::Site : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
 public:
  Site(HWND parent, const RECT& rect) : parent_(parent), rect_(rect) {}
  virtual ~Site() = default;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
      *out = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
      *out = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
      *out = static_cast<IOleInPlaceFrame*>(this);
    else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
  STDMETHODIMP_(ULONG) Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetContainer(IOleContainer** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (shared by the in-place site and the frame)
  STDMETHODIMP GetWindow(HWND* window) override {
    if (!window) return E_POINTER;
    *window = parent_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
    if (!frame || !document || !position || !clip || !info) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *document = nullptr;
    *position = rect_;
    *clip = rect_;
    info->fMDIApp = FALSE;
    info->hwndFrame = parent_;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow
  STDMETHODIMP GetBorder(LPRECT) override { return E_NOTIMPL; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }

  // IOleInPlaceFrame
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

 private:
  ULONG references_ = 1;
  HWND parent_;
  RECT rect_;
};

bool WebBrowserHost::SystemHasHtmlEngine() {
  IHTMLDocument2* document = nullptr;
  HRESULT hr = CoCreateInstance(kHtmlDocumentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IHTMLDocument2,
                                reinterpret_cast<void**>(&document));
  Release(document);
  return SUCCEEDED(hr);
}

HRESULT WebBrowserHost::Create(HWND parent, const RECT& rect) {
  Destroy();
  site_ = new Site(parent, rect);
  HRESULT hr = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&object_));
  if (SUCCEEDED(hr)) hr = object_->SetClientSite(site_);
  if (SUCCEEDED(hr)) {
    RECT position = rect;
    hr = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, parent, &position);
  }
  if (SUCCEEDED(hr))
    hr = object_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_));
  if (SUCCEEDED(hr)) {
    // The control places itself from the site's rectangle; say it once more
    // in the browser's own terms, which every version honours.
    browser_->put_Left(rect.left);
    browser_->put_Top(rect.top);
    browser_->put_Width(rect.right - rect.left);
    browser_->put_Height(rect.bottom - rect.top);
  }
  if (FAILED(hr)) Destroy();
  return hr;
}

void WebBrowserHost::Destroy() {
  Release(browser_);
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  Release(object_);
  if (site_) site_->Release();
  site_ = nullptr;
}

HRESULT WebBrowserHost::Navigate(const std::string& location) {
  if (!browser_) return E_UNEXPECTED;
  BSTR url = SysAllocString(Wide(location).c_str());
  if (!url) return E_OUTOFMEMORY;
  VARIANT empty;
  VariantInit(&empty);
  HRESULT hr = browser_->Navigate(url, &empty, &empty, &empty, &empty);
  SysFreeString(url);
  return hr;
}

bool WebBrowserHost::ClickElementNamed(const char* name) {
  if (!browser_) return false;
  IDispatch* documentDispatch = nullptr;
  IHTMLDocument2* document = nullptr;
  IHTMLElementCollection* all = nullptr;
  IDispatch* elementDispatch = nullptr;
  IHTMLElement* element = nullptr;
  bool clicked = false;
  if (SUCCEEDED(browser_->get_Document(&documentDispatch)) && documentDispatch &&
      SUCCEEDED(documentDispatch->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(&document))) &&
      SUCCEEDED(document->get_all(&all)) && all) {
    VARIANT key, index;
    VariantInit(&key);
    VariantInit(&index);
    key.vt = VT_BSTR;
    key.bstrVal = SysAllocString(Wide(name).c_str());
    index.vt = VT_I4;
    index.lVal = 0;
    if (key.bstrVal && SUCCEEDED(all->item(key, index, &elementDispatch)) && elementDispatch &&
        SUCCEEDED(elementDispatch->QueryInterface(IID_IHTMLElement, reinterpret_cast<void**>(&element))))
      clicked = SUCCEEDED(element->click());
    VariantClear(&key);
  }
  Release(element);
  Release(elementDispatch);
  Release(all);
  Release(document);
  Release(documentDispatch);
  return clicked;
}

}  // namespace zentrik::forms
