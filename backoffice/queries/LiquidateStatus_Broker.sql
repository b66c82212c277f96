-- The brokers, the first level of the liquidation status tree grouped by broker.
select b.vc_broker_no, b.vc_broker_name from tbroker b where 1 = 1 {conditions} order by b.vc_broker_no
