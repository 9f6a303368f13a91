# Transition labels of the text viewpoint format.
zelto_fuzzer(transition_label SOURCES transition_label_fuzzer.cpp DEPS zelto_transitions)
