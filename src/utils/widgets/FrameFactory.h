#pragma once
// Frames embedded on a parent control and forms run modally, from a class
// given as a type (TFrameFactory::CreateAndShow<TFrameBill>(pnl, alClient))
// or as a class reference (a registered class name, xClass.h).
//
// A new frame is named "frm_<Class>_<tick>_<random>", unique among what its
// owner holds, and is owned by the nearest form or frame of the parent
// control: it goes with that owner unless deleted earlier. A frame class
// with a constructor taking the parent widget is built on the parent
// directly, so its constructor already sees its owner.

#include "utils/widgets/AlignLayout.h"
#include "utils/widgets/Frame.h"

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <type_traits>

// A frame class: its meta-object and how to build one on a parent.
struct TFrameClass {
    const QMetaObject* MetaObject = nullptr;
    std::function<TFrame*(QWidget* AParent)> Create;

    bool IsValid() const { return MetaObject && Create; }

    template <class T> static TFrameClass Of()
    {
        static_assert(std::is_base_of_v<TFrame, T>, "a frame class derives from TFrame");
        TFrameClass c;
        c.MetaObject = &T::staticMetaObject;
        c.Create = [](QWidget* AParent) -> TFrame* {
            if constexpr (std::is_constructible_v<T, QWidget*>) {
                return new T(AParent);
            } else {
                T* frame = new T();
                frame->setParent(AParent);
                return frame;
            }
        };
        return c;
    }
    // A frame class registered under that name (ignoring case); invalid
    // when the name is unknown or the class is no frame.
    static TFrameClass ByClassName(const QString& AClassName);
};

class TFrameFactory {
public:
    TFrameFactory() = delete;

    // Docked as AAlign and shown; a top-aligned frame goes below every
    // top-aligned control already on the parent.
    static TFrame* CreateAndShow(const TFrameClass& AFrameClass, QWidget* AParentControl, TAlign AAlign);
    // Undocked at (ALeft, ATop), shown.
    static TFrame* CreateAndShow(
        const TFrameClass& AFrameClass, QWidget* AParentControl, int ALeft, int ATop);
    // Undocked with the given bounds, shown.
    static TFrame* CreateAndShow(const TFrameClass& AFrameClass, QWidget* AParentControl, int ALeft, int ATop,
        int AWidth, int AHeight);
    // Docked as AAlign and hidden; the parent is repainted.
    static TFrame* CreateAndHide(const TFrameClass& AFrameClass, QWidget* AParentControl, TAlign AAlign);

    // Each gives null, creating nothing, for an invalid class or a parent
    // on no form or frame.
    template <class T> static T* CreateAndShow(QWidget* AParentControl, TAlign AAlign)
    {
        return static_cast<T*>(CreateAndShow(TFrameClass::Of<T>(), AParentControl, AAlign));
    }
    template <class T> static T* CreateAndShow(QWidget* AParentControl, int ALeft, int ATop)
    {
        return static_cast<T*>(CreateAndShow(TFrameClass::Of<T>(), AParentControl, ALeft, ATop));
    }
    template <class T>
    static T* CreateAndShow(QWidget* AParentControl, int ALeft, int ATop, int AWidth, int AHeight)
    {
        return static_cast<T*>(
            CreateAndShow(TFrameClass::Of<T>(), AParentControl, ALeft, ATop, AWidth, AHeight));
    }
    template <class T> static T* CreateAndHide(QWidget* AParentControl, TAlign AAlign)
    {
        return static_cast<T*>(CreateAndHide(TFrameClass::Of<T>(), AParentControl, AAlign));
    }

    // "frm_<Class>_<tick>_<random>" for the class (the name's parts only).
    static QString BuildFrameName(const QMetaObject* AFrameClass);
};

// A form class: its meta-object and how to build one for an owner.
struct TFormClass {
    const QMetaObject* MetaObject = nullptr;
    std::function<QWidget*(QWidget* AOwner)> Create;

    bool IsValid() const { return MetaObject && Create; }

    template <class T> static TFormClass Of()
    {
        static_assert(std::is_base_of_v<QWidget, T>, "a form class is a widget");
        TFormClass c;
        c.MetaObject = &T::staticMetaObject;
        c.Create = [](QWidget* AOwner) -> QWidget* {
            if constexpr (std::is_constructible_v<T, QWidget*>) {
                return new T(AOwner);
            } else {
                T* form = new T();
                if (AOwner)
                    form->setParent(AOwner, form->windowFlags() | Qt::Window);
                return form;
            }
        };
        return c;
    }
    // A widget class registered under that name; invalid when unknown.
    static TFormClass ByClassName(const QString& AClassName);
};

class TFormFactory {
public:
    TFormFactory() = delete;

    // Creates the form with AOwner as its owner (when it is a widget), runs
    // it modally and deletes it when it closes. The modal result is not
    // passed on. Nothing for an invalid class.
    static void CreateAndShowModal(const TFormClass& AFormClass, QObject* AOwner);
    template <class T> static void CreateAndShowModal(QObject* AOwner)
    {
        CreateAndShowModal(TFormClass::Of<T>(), AOwner);
    }
};
