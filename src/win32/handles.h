#pragma once
// One move-only owner for every kind of handle, with the close function as a type.
#include <windows.h>

#include <utility>

namespace lumvex::win {

// Traits give the handle type, its "none" value and how it is released.
template <class Traits>
class unique_handle {
public:
    using T = typename Traits::type;
    unique_handle() = default;
    explicit unique_handle(T h) : h_(h) {}
    unique_handle(const unique_handle&) = delete;
    unique_handle& operator=(const unique_handle&) = delete;
    unique_handle(unique_handle&& o) noexcept : h_(o.release()) {}
    unique_handle& operator=(unique_handle&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }
    ~unique_handle() { reset(); }

    T get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::invalid(); }
    T release() { return std::exchange(h_, Traits::invalid()); }
    void reset(T h = Traits::invalid()) {
        if (h_ != Traits::invalid()) Traits::close(h_);
        h_ = h;
    }
    // For out-parameters: releases what is held and hands out the slot.
    T* put() {
        reset();
        return &h_;
    }

private:
    T h_ = Traits::invalid();
};

template <class H, auto Close>
struct NullTraits {
    using type = H;
    static H invalid() { return nullptr; }
    static void close(H h) { Close(h); }
};

inline void CloseFileHandle(HANDLE h) { ::CloseHandle(h); }
inline void DeleteGdiObject(HGDIOBJ h) { ::DeleteObject(h); }
inline void DeleteMemoryDc(HDC h) { ::DeleteDC(h); }
inline void CloseRegKey(HKEY h) { ::RegCloseKey(h); }
inline void DestroyMenuHandle(HMENU h) { ::DestroyMenu(h); }
inline void DestroyIconHandle(HICON h) { ::DestroyIcon(h); }
inline void FreeGlobal(HGLOBAL h) { ::GlobalFree(h); }
inline void DestroyAccel(HACCEL h) { ::DestroyAcceleratorTable(h); }
inline void UnhookHook(HHOOK h) { ::UnhookWindowsHookEx(h); }

// File and find handles say "none" with INVALID_HANDLE_VALUE rather than null.
template <auto Close>
struct InvalidValueTraits {
    using type = HANDLE;
    static HANDLE invalid() { return INVALID_HANDLE_VALUE; }
    static void close(HANDLE h) { Close(h); }
};

inline void CloseFind(HANDLE h) { ::FindClose(h); }

using unique_file = unique_handle<InvalidValueTraits<CloseFileHandle>>;
using unique_find = unique_handle<InvalidValueTraits<CloseFind>>;
using unique_kernel = unique_handle<NullTraits<HANDLE, CloseFileHandle>>;
using unique_bitmap = unique_handle<NullTraits<HBITMAP, DeleteGdiObject>>;
using unique_brush = unique_handle<NullTraits<HBRUSH, DeleteGdiObject>>;
using unique_font = unique_handle<NullTraits<HFONT, DeleteGdiObject>>;
using unique_pen = unique_handle<NullTraits<HPEN, DeleteGdiObject>>;
using unique_mem_dc = unique_handle<NullTraits<HDC, DeleteMemoryDc>>;
using unique_hkey = unique_handle<NullTraits<HKEY, CloseRegKey>>;
using unique_menu = unique_handle<NullTraits<HMENU, DestroyMenuHandle>>;
using unique_icon = unique_handle<NullTraits<HICON, DestroyIconHandle>>;
using unique_global = unique_handle<NullTraits<HGLOBAL, FreeGlobal>>;
using unique_accel = unique_handle<NullTraits<HACCEL, DestroyAccel>>;
using unique_hook = unique_handle<NullTraits<HHOOK, UnhookHook>>;

// A COM interface pointer that owns one reference.
template <class I>
struct ComTraits {
    using type = I*;
    static I* invalid() { return nullptr; }
    static void close(I* p) { p->Release(); }
};

template <class I>
class com_ptr : public unique_handle<ComTraits<I>> {
public:
    using unique_handle<ComTraits<I>>::unique_handle;
    I* operator->() const { return this->get(); }
};

// A window's DC (the screen's for a null window): remembers the window for ReleaseDC.
class window_dc {
public:
    explicit window_dc(HWND w) : w_(w), dc_(::GetDC(w)) {}
    window_dc(const window_dc&) = delete;
    window_dc& operator=(const window_dc&) = delete;
    ~window_dc() {
        if (dc_) ::ReleaseDC(w_, dc_);
    }
    HDC get() const { return dc_; }

private:
    HWND w_;
    HDC dc_;
};

// One WM_PAINT: BeginPaint now, EndPaint at the end of the scope.
class scoped_paint {
public:
    explicit scoped_paint(HWND w) : w_(w), dc_(::BeginPaint(w, &ps_)) {}
    scoped_paint(const scoped_paint&) = delete;
    scoped_paint& operator=(const scoped_paint&) = delete;
    ~scoped_paint() { ::EndPaint(w_, &ps_); }
    HDC get() const { return dc_; }
    const RECT& area() const { return ps_.rcPaint; }

private:
    HWND w_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back.
class scoped_select {
public:
    scoped_select(HDC dc, HGDIOBJ obj) : dc_(dc), old_(obj ? ::SelectObject(dc, obj) : nullptr) {}
    scoped_select(const scoped_select&) = delete;
    scoped_select& operator=(const scoped_select&) = delete;
    ~scoped_select() {
        if (old_) ::SelectObject(dc_, old_);
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

}  // namespace lumvex::win
