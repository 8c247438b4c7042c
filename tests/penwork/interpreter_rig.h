#pragma once

// An interpreter over a plot job in memory, and helpers to write programs with line feeds for
// the carriage returns the command language ends its lines with.

#include "penwork/interpreter/interpreter.h"

#include "plot_rig.h"

#include <string>

struct InterpreterRig : PlotRig {
    penwork::Interpreter interpreter{engine, writer, records};

    InterpreterRig() { interpreter.ApplyContext(); }

    static std::string Program(std::string text) {
        for (char& c : text)
            if (c == '\n')
                c = '\r';
        return text;
    }
    uint16_t Run(const std::string& text) { return interpreter.RunProgram(Program(text)); }
    // The value of an expression, or NaN with the status in status.
    double Eval(const std::string& expression, int* status = nullptr) {
        std::string text = expression + "\r";
        const char* p = text.data();
        double v = 0;
        int r = interpreter.EvaluateNumber(p, text.data() + text.size(), v);
        if (status)
            *status = r;
        return r == 0 ? v : std::nan("");
    }
    double Number(const char* name) {
        int slot = interpreter.variables.Find(name);
        return slot < 0 ? std::nan("") : interpreter.variables.At(slot).number;
    }
    std::string Text(const char* name) {
        int slot = interpreter.variables.Find(name);
        return slot < 0 ? "<none>" : std::string(interpreter.variables.Text(slot));
    }
};
