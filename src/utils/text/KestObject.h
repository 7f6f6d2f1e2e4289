#pragma once
// Root of the objects that string lists and other containers can carry,
// like the class library's root object: polymorphic, so an owning list can
// delete what it holds and callers can dynamic_cast back.

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
};
