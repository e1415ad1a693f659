// Binding an event handler of a form to a control's signal. The handler runs inside a
// guard that hands any error it lets through to the application-level error report, so
// no error ever unwinds through the toolkit's own frames.
#pragma once

#include <exception>

#include <QObject>

#include "framework/form/application.h"

namespace velmora::framework {

template <class Body>
void RunGuarded(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
    if (Application != nullptr) Application->HandleException(std::current_exception());
  }
}

// Calls (form->*handler)(sender) each time sender emits signal.
template <class Sender, class Signal, class Form>
void Bind(Sender* sender, Signal signal, Form* form, void (Form::*handler)(QObject*)) {
  QObject::connect(sender, signal, form, [form, handler, sender] {
    RunGuarded([&] { (form->*handler)(sender); });
  });
}

}  // namespace velmora::framework
