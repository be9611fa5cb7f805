"""What the benchmark scripts share about the programs they start."""
import signal
import subprocess


def end(program, seconds=30):
    """Ends a program started with subprocess.Popen the way a player's desktop
    does (SIGTERM), killing it when it is not gone within `seconds`; what it
    wrote to the pipes it was given, as communicate() returns it."""
    program.send_signal(signal.SIGTERM)
    try:
        return program.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        program.kill()
        return program.communicate()
