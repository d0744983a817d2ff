package asmaulhusna.host;

/** What the host does behind every static method; one is chosen when the VM starts. */
public interface Behaviour {
    /**
     * Answers one call. The result must fit the call's result kind: null for "V", a Boolean, Integer,
     * Float or String (null allowed) otherwise; null for a primitive kind counts as false or 0.
     */
    Object answer(HostCall call) throws Exception;
}
