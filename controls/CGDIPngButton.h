#pragma once
// CGDIPngButton: an owner-drawn picture button whose look follows the system's pressed state and the
// mouse-hover notifications, redrawn over a snapshot of what lay beneath it.
#include <windows.h>

#include "controls/CButtonPictures.h"
#include "controls/ImageSet.h"
#include "framework/CButton.h"
#include "framework/GdiObjects.h"

class CGDIPngButton : public CButton {
public:
    enum class Picture { Normal, Pressed, Hover, Disabled };
    // What one draw request does, in order: restore the snapshot, draw the pictures bottom first,
    // and arm the snapshot (the next background erase takes it).
    struct DrawPlan {
        bool restoreSnapshot = false;
        int count = 0;
        Picture pictures[2] = {Picture::Normal, Picture::Normal};
        bool armSnapshot = false;
    };
    // selected: the system's pressed state (ODS_SELECTED) of the draw request.
    static DrawPlan PlanDraw(bool released, bool firstDraw, bool disabledLook, bool selected, bool hover);

    CGDIPngButton();
    ~CGDIPngButton() override;

    // A second call replaces the whole set. Each picture is decoded when it is first drawn; one that does not
    // load is skipped.
    void SetImages(const ImageSet& images);
    // Frees the pictures; from then on the button draws nothing and ignores hover and look changes.
    void ReleaseImages();
    // Shows (or stops showing) the disabled picture; the window's own enabled state is left alone.
    BOOL SetDisabledLook(BOOL show);

    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

    bool IsHover() const { return m_hover; }
    bool HasSnapshot() const { return static_cast<bool>(m_snapshot); }
    const CButtonPictures& Pictures() const { return m_pictures; }

protected:
    DECLARE_MESSAGE_MAP()
    BOOL OnEraseBkgnd(HDC dc);
    void OnMouseMove(UINT flags, POINT point);
    void OnMouseHover(UINT flags, POINT point);
    void OnMouseLeave();

private:
    CFittedPicture* PictureFor(Picture picture);

    bool m_hover = false;
    bool m_firstDraw = true;
    bool m_tracking = false;
    bool m_released = false;
    // Declared before the DC that holds it, so that the DC lets go of it first.
    CBitmap m_snapshotBitmap;
    CMemoryDC m_snapshot;
    bool m_backgroundSaved = true;
    bool m_disabledLook = false;
    CButtonPictures m_pictures;
};
