/*
 * Passes the process arguments to Run and returns its exit code.
 */
#include "app/Application.h"

int main(int argc, char** argv) { return umbra::app::Run(argc, argv); }
