#pragma once

// The labels of the person card.
#define PACTILO_TEXTS_PERSONCARD(X)                                                              \
    X(PersonCardLanguage, langAddress, "address")                                                \
    X(PersonCardLanguage, langAnniversary, "anniversary")                                        \
    X(PersonCardLanguage, langAssistant, "assistant")                                            \
    X(PersonCardLanguage, langBirthday, "birthday")                                              \
    X(PersonCardLanguage, langChild, "child")                                                    \
    X(PersonCardLanguage, langEmail, "email")                                                    \
    X(PersonCardLanguage, langFather, "father")                                                  \
    X(PersonCardLanguage, langFriend, "friend")                                                  \
    X(PersonCardLanguage, langHome, "home")                                                      \
    X(PersonCardLanguage, langHomeFax, "home fax")                                               \
    X(PersonCardLanguage, langHomePage, "home page")                                             \
    X(PersonCardLanguage, langInstantMessage, "instant message")                                 \
    X(PersonCardLanguage, langMain, "main")                                                      \
    X(PersonCardLanguage, langManager, "manager")                                                \
    X(PersonCardLanguage, langMobile, "mobile")                                                  \
    X(PersonCardLanguage, langMother, "mother")                                                  \
    X(PersonCardLanguage, langNote, "note")                                                      \
    X(PersonCardLanguage, langOther, "other")                                                    \
    X(PersonCardLanguage, langPager, "pager")                                                    \
    X(PersonCardLanguage, langParent, "parent")                                                  \
    X(PersonCardLanguage, langPhone, "phone")                                                    \
    X(PersonCardLanguage, langRelated, "related name")                                           \
    X(PersonCardLanguage, langSpouse, "spouse")                                                  \
    X(PersonCardLanguage, langWork, "work")                                                      \
    X(PersonCardLanguage, langWorkFax, "work fax")
