// The object base with run-time class records, so window code can ask
// IsKindOf(RUNTIME_CLASS(CDialogBase)) as it does.
#pragma once

#include "wintypes.h"

// Answers at run time whether an object is of a given class or derived from it. DECLARE_DYNAMIC
// gives a class a static record and a virtual that returns it, and IMPLEMENT_DYNAMIC fills that
// record. IsKindOf passes the object to the function stored in the record it is asked about. That
// function does a dynamic_cast, so a derived object matches its base's record too, and a null
// record answers FALSE.
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    bool (*m_pfnIsInstance)(const CObject*);
};

class CObject {
public:
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* runtimeClass) const
    {
        return runtimeClass && runtimeClass->m_pfnIsInstance(this) ? TRUE : FALSE;
    }
    static const CRuntimeClass classCObject;
};

#define RUNTIME_CLASS(theClass) (&theClass::class##theClass)
#define DECLARE_DYNAMIC(theClass)                                                                                   \
public:                                                                                                            \
    static const CRuntimeClass class##theClass;                                                                    \
    const CRuntimeClass* GetRuntimeClass() const override;
// Belongs in one source file, where theClass is complete. The braces fill CRuntimeClass by
// position, so the order of its fields must stay as it is.
#define IMPLEMENT_DYNAMIC(theClass, baseClass)                                                                     \
    const CRuntimeClass theClass::class##theClass = {                                                              \
        #theClass, RUNTIME_CLASS(baseClass),                                                                       \
        [](const CObject* o) { return dynamic_cast<const theClass*>(o) != nullptr; }};                            \
    const CRuntimeClass* theClass::GetRuntimeClass() const { return RUNTIME_CLASS(theClass); }
#define DECLARE_DYNCREATE(theClass) DECLARE_DYNAMIC(theClass)
#define IMPLEMENT_DYNCREATE(theClass, baseClass) IMPLEMENT_DYNAMIC(theClass, baseClass)
